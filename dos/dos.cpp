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

int dos_close(DosFile* f) {
  if (!f) return 0;
  int ok = 1;
  if (f->fp) {
    if (std::ferror(f->fp)) ok = 0;
    if (std::fclose(f->fp) != 0) ok = 0;
  }
  delete f;
  return ok;
}

int dos_real_path(const char* name, char* path, size_t size) {
  std::string found;
  if (!dos_host_path(name, &found, 1) || found.size() >= size) return 0;
  std::memcpy(path, found.c_str(), found.size() + 1);
  return 1;
}
