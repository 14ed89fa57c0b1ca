#include "file/recovery.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "editor/history.h"
#include "file/pattern_file.h"
#include "dos/dos.h"
#include "base/safe_target.h"

constexpr int FILE_RECOVERY_NAMES = 10;  // RECOVER.VEK, RECOVER1.VEK .. RECOVER9.VEK

void file_recover() {
  if (hist_unsaved()) file_write_recovery();
}

int file_write_recovery() {
  static Pattern current;
  pat_get(&current);
  int error = 0;
  for (int i = 0; i < FILE_RECOVERY_NAMES; i++) {
    char name[16];
    if (i == 0) std::snprintf(name, sizeof name, "RECOVER.VEK");
    else std::snprintf(name, sizeof name, "RECOVER%d.VEK", i);
    // Taken also when it is there in another letter case: Load would find that one.
    if (dos_exists(name)) continue;
    std::string text;
    DosFile* f = dos_open_memory_write(&text);
    int written = file_write_pattern(f, name, current);
    dos_close(f);
    if (!written) {
      error = EIO;
      break;
    }
    SafeTarget target;
    SafeResult r = safe_open(&target, name, false);
    if (r == SAFE_DONE && !safe_put(&target, text.data(), text.size())) r = SAFE_WRITE_FAILED;
    if (r == SAFE_DONE) r = safe_finish(&target);
    safe_close(&target);
    if (r == SAFE_DONE) {
      std::fprintf(stderr, "Unsaved pattern written to %s\n", name);
      return 1;
    }
    error = target.error;
    if (r != SAFE_EXISTS && r != SAFE_NOT_REGULAR) break;  // the next name would fail alike
  }
  if (error) std::fprintf(stderr, "Unsaved pattern not written: %s\n", std::strerror(error));
  else std::fputs("Unsaved pattern not written: RECOVER.VEK to RECOVER9.VEK are all taken\n", stderr);
  return 0;
}
