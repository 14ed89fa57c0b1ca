#pragma once
// The converter's files on disk. Input is read whole (at most CONV_INPUT_MAX bytes) and must be an
// ordinary file. Output is written whole by the editor's safe write, so that a failure at any
// point leaves the target as it was and nothing else behind.
#include <string>
#include <vector>

#include "base/safe_write.h"
#include "converter/error.h"

constexpr long CONV_INPUT_MAX = 16L * 1024 * 1024;

int conv_read_file(const char* path, std::string* data, ConvError* error);  // 1 read, 0 *error
int conv_is_directory(const char* path);

// Refuses early what the write would refuse: an existing OUT without overwrite, and with it
// anything that is not an ordinary file (a symbolic link counts as what it leads to).
// 1 fine, 0 with *error.
int conv_output_check(const char* path, int overwrite, ConvError* error);
// Writes bytes as the file path (base/safe_write.h): an existing file is replaced only with
// overwrite, keeps its mode, owner, group and links, and a failure leaves it as it was and no
// temporary file behind. 1 done, 0 with *error.
int conv_output_write(const char* path, int overwrite, const std::string& bytes, ConvError* error);
// Writes files as the whole directory dir (base/safe_write.h), all or nothing: without overwrite
// dir must not exist or be empty; with it, an existing dir may hold only ordinary files that
// part_of takes, and it is replaced as a whole. 1 done, 0 with *error (where: dir or an entry).
int conv_output_dir_write(const char* dir, int overwrite, const std::vector<SafeDirFile>& files,
                          const SafePartOf& part_of, ConvError* error);
// The same file by file (base/safe_write.h's stream): a refusal or failure shows at the end,
// which always ends the write (done false: nothing is written). end gives 1, or 0 with *error.
struct ConvOutputDir;
ConvOutputDir* conv_output_dir_begin(const char* dir, int overwrite, const SafePartOf& part_of);
void conv_output_dir_add(ConvOutputDir* out, const SafeDirFile& file);
int conv_output_dir_end(ConvOutputDir* out, bool done, ConvError* error);

// A directory of directories, all or nothing: each is written whole by the directory writes above
// into a fresh directory beside dir (conv_output_set_path names where), which takes dir's name
// once every one is in. Without overwrite dir must not exist or be empty; with it, an existing
// dir may hold only glyph directories (each its facts file and the pattern files that names),
// which are removed once the new ones stand in their place. begin gives nullptr with *error where
// it cannot be; end (done false: nothing written) gives 1, or 0 with *error.
struct ConvOutputSet;
ConvOutputSet* conv_output_set_begin(const char* dir, int overwrite, ConvError* error);
std::string conv_output_set_path(ConvOutputSet* set, const std::string& name);
// The path of an error inside the fresh directory as the user named it: dir's.
void conv_output_set_shown(const ConvOutputSet* set, ConvError* error);
int conv_output_set_end(ConvOutputSet* set, bool done, ConvError* error);
