#pragma once
// The converter's whole-font jobs: a font taken apart into a directory of patterns, a directory
// put together into a font, or one font file written as another.
#include "converter/image.h"

struct ConvFontJob {
  const char* in;
  const char* out;
  bool force;              // -f
  int psf_version;         // --psf1 1, --psf2 2, else 0
  int width, height;       // --size, 0 when not given
  ImageLimits limits;      // the largest pattern
};

// 0 when IN and OUT make no font job; otherwise 1 with the job done and *status its exit status
// (0 done, 1 refused or failed, 2 usage), the message given.
int conv_font_run(const ConvFontJob& job, int* status);
