#include "converter/output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "converter/formats.h"

namespace {

std::string out_reason(const char* what) { return std::string(what) + " (" + std::strerror(errno) + ")"; }

}  // namespace

int conv_exists(const char* path) {
  struct stat st;
  return lstat(path, &st) == 0;
}

int conv_is_directory(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

int conv_read_file(const char* path, std::string* data, std::string* error) {
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *error = out_reason("cannot open");
    return 0;
  }
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    close(fd);
    *error = "cannot open (it is a directory)";
    return 0;
  }
  data->clear();
  std::vector<char> buf(65536);
  for (;;) {
    ssize_t n = read(fd, buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *error = out_reason("cannot read");
      close(fd);
      return 0;
    }
    if (n == 0) break;
    if (static_cast<long>(data->size()) + n > CONV_INPUT_MAX) {
      *error = "file is over 16 MiB, too big for an image of a pattern";
      close(fd);
      return 0;
    }
    data->append(buf.data(), static_cast<size_t>(n));
  }
  close(fd);
  return 1;
}

int conv_output_begin(const char* path, ConvOutput* out, std::string* error) {
  out->path = path;
  out->temp.clear();
  const char* slash = std::strrchr(path, '/');
  std::string dir = slash ? std::string(path, slash - path + 1) : std::string();
  std::string base = slash ? slash + 1 : path;
  std::string temp = dir + "." + base + ".XXXXXX";
  std::vector<char> name(temp.begin(), temp.end());
  name.push_back('\0');
  int fd = mkstemp(name.data());
  if (fd < 0) {
    *error = out_reason("cannot create");
    return 0;
  }
  close(fd);
  out->temp = name.data();
  return 1;
}

int conv_output_write(ConvOutput* out, const std::string& bytes, std::string* error) {
  int fd = open(out->temp.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) {
    *error = out_reason("cannot write");
    return 0;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *error = out_reason("cannot write");
      close(fd);
      return 0;
    }
    done += static_cast<size_t>(n);
  }
  if (close(fd) != 0) {
    *error = out_reason("cannot write");
    return 0;
  }
  return 1;
}

int conv_output_commit(ConvOutput* out, int overwrite, std::string* error) {
  const char* temp = out->temp.c_str();
  int fd = open(temp, O_RDONLY | O_CLOEXEC);
  if (fd < 0 || fsync(fd) != 0) {
    *error = out_reason("cannot write");
    if (fd >= 0) close(fd);
    conv_output_abort(out);
    return 0;
  }
  close(fd);
  // The permissions of the file replaced, or of a new file.
  struct stat st;
  mode_t mode;
  if (stat(out->path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    mode = st.st_mode & 07777;
  } else {
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  chmod(temp, mode);
  if (!overwrite) {
    // A link refuses to replace anything, even a file that has appeared meanwhile.
    if (link(temp, out->path.c_str()) == 0) {
      conv_output_abort(out);
      return 1;
    }
    if (errno == EEXIST) {
      *error = "already exists (-f replaces it)";
      conv_output_abort(out);
      return 0;
    }
    if (conv_exists(out->path.c_str())) {
      *error = "already exists (-f replaces it)";
      conv_output_abort(out);
      return 0;
    }
    // A file system without links: a plain rename, the target having been seen absent.
  }
  if (rename(temp, out->path.c_str()) != 0) {
    *error = out_reason("cannot create");
    conv_output_abort(out);
    return 0;
  }
  out->temp.clear();
  return 1;
}

void conv_output_abort(ConvOutput* out) {
  if (!out->temp.empty()) unlink(out->temp.c_str());
  out->temp.clear();
}
