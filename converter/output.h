#pragma once
// The converter's files on disk. Input is read whole (at most CONV_INPUT_MAX bytes). Output goes
// to a temporary file beside its target, made with the permissions the target has (or a new
// file would get), flushed to disk and only then renamed over the target, so that a failure at
// any point leaves the target as it was and nothing else behind.
#include <string>

constexpr long CONV_INPUT_MAX = 16L * 1024 * 1024;

int conv_read_file(const char* path, std::string* data, std::string* error);  // 1 read, 0 *error
int conv_exists(const char* path);      // 1 when something of that name is there
int conv_is_directory(const char* path);

struct ConvOutput {
  std::string path;  // the target
  std::string temp;  // the temporary file, empty when none is open
};

// Creates the empty temporary file. 1 done, 0 with *error.
int conv_output_begin(const char* path, ConvOutput* out, std::string* error);
int conv_output_write(ConvOutput* out, const std::string& bytes, std::string* error);
// Puts the temporary file in the target's place: replacing an existing target only when
// overwrite is 1. 1 done; 0 with *error and the temporary file removed.
int conv_output_commit(ConvOutput* out, int overwrite, std::string* error);
void conv_output_abort(ConvOutput* out);  // removes the temporary file
