#include "base/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Closes fd and gives result, with errno as it was before the close.
WholeReadResult whole_read_end(int fd, WholeReadResult result) {
  const int saved = errno;
  close(fd);
  errno = saved;
  return result;
}

}  // namespace

WholeReadResult whole_read(const char* path, long max_bytes, std::string* data) {
  data->clear();
  // Not held up by a FIFO with no writer: the file is looked at before anything is read.
  int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return WHOLE_READ_CANNOT_OPEN;
  struct stat st;
  if (fstat(fd, &st) != 0) return whole_read_end(fd, WHOLE_READ_CANNOT_OPEN);
  if (S_ISDIR(st.st_mode)) return whole_read_end(fd, WHOLE_READ_DIRECTORY);
  if (!S_ISREG(st.st_mode)) return whole_read_end(fd, WHOLE_READ_NOT_REGULAR);
  if (st.st_size > max_bytes) return whole_read_end(fd, WHOLE_READ_TOO_BIG);
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  char buf[65536];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return whole_read_end(fd, WHOLE_READ_CANNOT_READ);
    if (n == 0) break;
    if (static_cast<long>(data->size()) + n > max_bytes) return whole_read_end(fd, WHOLE_READ_TOO_BIG);
    data->append(buf, static_cast<size_t>(n));
  }
  return whole_read_end(fd, WHOLE_READ_OK);
}
