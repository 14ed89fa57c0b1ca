#pragma once
// How the converter says what went wrong: every reader, writer and job fills one ConvError, and
// only the program's main shows it, as "yarvo-convert: WHERE: WHAT".
#include <string>

struct ConvError {
  std::string where;  // the path at fault; left empty by a reader of bytes, whose caller knows it
  std::string what;   // one line; it may quote the file's own bytes, shown printable (\xNN)
};

// Sets *error to what (and where, when given) and gives 0, for "return conv_fail(error, ...)".
int conv_fail(ConvError* error, std::string what, std::string where = std::string());
