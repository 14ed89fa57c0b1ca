// DOS text streams over Linux files. A stream is read and written as bytes; the DOS text rules are
// applied here: on reading every CR is dropped and a Ctrl+Z ends the input, on writing every line
// feed goes out as CR LF.
#include "dos/dos.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dos/dos_path.h"

constexpr int DOS_CTRL_Z = 0x1A;

struct DosFile {
  FILE* fp = nullptr;
  int failed = 0;   // a write did not reach the file
  int at_end = 0;   // a Ctrl+Z was read: the input ends there
};

static DosFile* dos_wrap(FILE* fp) {
  if (!fp) return nullptr;
  DosFile* f = new DosFile;
  f->fp = fp;
  return f;
}

// The path of an existing ordinary file of that name.
static int dos_existing_file(const char* name, std::string* path) {
  if (!dos_host_path(name, path, 0)) return 0;
  struct stat st;
  return stat(path->c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

DosFile* dos_open_read(const char* name) {
  std::string path;
  if (!dos_existing_file(name, &path)) return nullptr;
  return dos_wrap(std::fopen(path.c_str(), "rb"));
}

// The path a file of that name is written to: an existing file's own spelling, else the name as given.
// Refused when something other than an ordinary file stands there.
static int dos_target_path(const char* name, std::string* path) {
  if (!dos_host_path(name, path, 1)) return 0;
  struct stat st;
  if (stat(path->c_str(), &st) != 0) return errno == ENOENT;
  return S_ISREG(st.st_mode);
}

DosFile* dos_open_write(const char* name) {
  std::string path;
  if (!dos_target_path(name, &path)) return nullptr;
  return dos_wrap(std::fopen(path.c_str(), "wb"));
}

DosFile* dos_open_memory(const void* bytes, size_t size) {
  // fmemopen wants at least one byte; an empty input is a stream that is at its end already.
  static char empty_input[1] = {0};
  if (size == 0) {
    DosFile* f = dos_wrap(fmemopen(empty_input, 1, "rb"));
    if (f) f->at_end = 1;
    return f;
  }
  return dos_wrap(fmemopen(const_cast<void*>(bytes), size, "rb"));
}

char* dos_read_line(DosFile* f, char* buf, int n) {
  if (!f || !f->fp || n < 2 || f->at_end) return nullptr;
  int len = 0;
  while (len < n - 1) {
    int c = getc(f->fp);
    if (c == EOF) break;  // a read error ends the input like its end
    if (c == '\r') continue;
    if (c == DOS_CTRL_Z) {
      f->at_end = 1;
      break;
    }
    buf[len++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  if (len == 0) {
    f->at_end = 1;
    return nullptr;
  }
  buf[len] = 0;
  return buf;
}

int dos_write(DosFile* f, const char* text) {
  if (!f || f->failed) return 0;
  for (const char* p = text; *p; ++p) {
    if (*p == '\n' && std::fputc('\r', f->fp) == EOF) f->failed = 1;
    if (std::fputc(*p, f->fp) == EOF) f->failed = 1;
    if (f->failed) return 0;
  }
  return 1;
}

int dos_close(DosFile* f) {
  if (!f) return 0;
  int ok = !f->failed;
  if (f->fp) {
    if (std::fflush(f->fp) != 0 || std::ferror(f->fp)) ok = 0;
    if (std::fclose(f->fp) != 0) ok = 0;
  }
  delete f;
  return ok;
}

int dos_exists(const char* name) {
  DosFile* f = dos_open_read(name);
  if (!f) return 0;
  dos_close(f);
  return 1;
}

int dos_real_path(const char* name, char* path, size_t size) {
  std::string found;
  if (!dos_host_path(name, &found, 1) || found.size() >= size) return 0;
  std::memcpy(path, found.c_str(), found.size() + 1);
  return 1;
}
