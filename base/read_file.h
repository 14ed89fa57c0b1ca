#pragma once
// Reading a whole ordinary file, with a cap on its size: the input script, the converter's input.
#include <string>

enum WholeReadResult {
  WHOLE_READ_OK,
  WHOLE_READ_CANNOT_OPEN,  // errno says why
  WHOLE_READ_DIRECTORY,
  WHOLE_READ_NOT_REGULAR,  // a FIFO, a device, ... (not waited for: it is not read at all)
  WHOLE_READ_CANNOT_READ,  // errno says why
  WHOLE_READ_TOO_BIG,      // more than max_bytes, also when the file grows while it is read
};

// The file path whole in *data (emptied first; on a failure it holds what was read).
WholeReadResult whole_read(const char* path, long max_bytes, std::string* data);
