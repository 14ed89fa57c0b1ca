#include "converter/output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "converter/formats.h"
#include "base/safe_write.h"

namespace {

std::string out_reason(const char* what) { return std::string(what) + " (" + std::strerror(errno) + ")"; }

}  // namespace

int conv_is_directory(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

int conv_is_special(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 && !S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode);
}

int conv_read_file(const char* path, std::string* data, ConvError* error) {
  // Not held up by a FIFO with no writer: only an ordinary file is read.
  int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    error->what = out_reason("cannot open");
    return 0;
  }
  struct stat st;
  if (fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
    close(fd);
    error->what = S_ISDIR(st.st_mode) ? "cannot open (it is a directory)" : "cannot open (not a regular file)";
    return 0;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  data->clear();
  std::vector<char> buf(65536);
  for (;;) {
    ssize_t n = read(fd, buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error->what = out_reason("cannot read");
      close(fd);
      return 0;
    }
    if (n == 0) break;
    if (static_cast<long>(data->size()) + n > CONV_INPUT_MAX) {
      error->what = "file is over 16 MiB, too big for an image of a pattern";
      close(fd);
      return 0;
    }
    data->append(buf.data(), static_cast<size_t>(n));
  }
  close(fd);
  return 1;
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

int conv_output_write(const char* path, int overwrite, const std::string& bytes, ConvError* error) {
  SafeTarget target;
  SafeResult r = safe_open(&target, path, overwrite != 0);
  if (r == SAFE_DONE && !safe_put(&target, bytes.data(), bytes.size())) r = SAFE_WRITE_FAILED;
  if (r == SAFE_DONE) r = safe_finish(&target);
  safe_close(&target);
  errno = target.error;
  switch (r) {
    case SAFE_DONE: return 1;
    case SAFE_EXISTS: error->what = "already exists (-f replaces it)"; break;
    case SAFE_NOT_REGULAR: error->what = "is not a regular file (-f replaces files only)"; break;
    case SAFE_CANNOT_OPEN: error->what = out_reason("cannot create"); break;
    case SAFE_WRITE_FAILED: error->what = out_reason("cannot write"); break;
  }
  return 0;
}
