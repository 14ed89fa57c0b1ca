/*
 * Fills in the caller's error, keeping its path when none comes.
 */
#include "converter/error.h"

#include <utility>

int conv_fail(ConvError* error, std::string what, std::string where) {
  error->what = std::move(what);
  if (!where.empty()) error->where = std::move(where);
  return 0;
}
