#include "converter/output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "converter/formats.h"
#include "base/read_file.h"
#include "base/safe_write.h"

namespace {

std::string out_reason(const char* what) { return std::string(what) + " (" + std::strerror(errno) + ")"; }

}  // namespace

int conv_is_directory(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

int conv_read_file(const char* path, std::string* data, ConvError* error) {
  switch (whole_read(path, CONV_INPUT_MAX, data)) {
    case WHOLE_READ_OK: return 1;
    case WHOLE_READ_CANNOT_OPEN: error->what = out_reason("cannot open"); break;
    case WHOLE_READ_DIRECTORY: error->what = "cannot open (it is a directory)"; break;
    case WHOLE_READ_NOT_REGULAR: error->what = "cannot open (not a regular file)"; break;
    case WHOLE_READ_CANNOT_READ: error->what = out_reason("cannot read"); break;
    case WHOLE_READ_TOO_BIG: error->what = "file is over 16 MiB, too big for an image of a pattern"; break;
  }
  return 0;
}

int conv_output_check(const char* path, int overwrite, ConvError* error) {
  struct stat st;
  if (lstat(path, &st) != 0) return 1;
  if (!overwrite) {
    error->what = "already exists (-f replaces it)";
    return 0;
  }
  if (stat(path, &st) == 0 && !S_ISREG(st.st_mode)) {
    error->what = "is not a regular file (-f replaces files only)";
    return 0;
  }
  return 1;
}

namespace {

// What a refused or failed safe write says (errno as it left it).
int out_refused(SafeResult r, ConvError* error) {
  switch (r) {
    case SAFE_DONE: return 1;
    case SAFE_EXISTS: error->what = "already exists (-f replaces it)"; break;
    case SAFE_NOT_REGULAR:
      error->what = errno == ENOTDIR ? "is not a directory" : "is not a regular file (-f replaces files only)";
      break;
    case SAFE_NOT_OURS:
      error->what = errno == ELOOP ? "is a symbolic link (-f replaces no link in a font directory)"
                                   : "is no glyph that FONT.TXT names, and would be lost (-f replaces a glyph "
                                     "directory only)";
      break;
    case SAFE_PLANTED_LINK: error->what = "is a link of another user in a shared directory (never followed)"; break;
    case SAFE_CANNOT_OPEN: error->what = out_reason("cannot create"); break;
    case SAFE_WRITE_FAILED: error->what = out_reason("cannot write"); break;
  }
  return 0;
}

}  // namespace

int conv_output_write(const char* path, int overwrite, const std::string& bytes, ConvError* error) {
  return out_refused(safe_write_file(path, bytes, overwrite != 0), error);
}

int conv_output_dir_write(const char* dir, int overwrite, const std::vector<SafeDirFile>& files,
                          const SafePartOf& part_of, ConvError* error) {
  return out_refused(safe_write_dir(dir, files, overwrite != 0, part_of, &error->where), error);
}

struct ConvOutputDir {
  SafeDirStream* stream;
  std::string culprit;
};

ConvOutputDir* conv_output_dir_begin(const char* dir, int overwrite, const SafePartOf& part_of) {
  ConvOutputDir* out = new ConvOutputDir;
  out->stream = safe_dir_begin(dir, overwrite != 0, part_of, &out->culprit);
  return out;
}

void conv_output_dir_add(ConvOutputDir* out, const SafeDirFile& file) { safe_dir_add(out->stream, file); }

int conv_output_dir_end(ConvOutputDir* out, bool done, ConvError* error) {
  const SafeResult r = safe_dir_end(out->stream, done);
  const int saved = errno;
  const std::string culprit = std::move(out->culprit);
  delete out;
  if (!done) return 1;
  error->where = culprit;
  errno = saved;
  return out_refused(r, error);
}
