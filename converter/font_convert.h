#pragma once
// The converter's whole-font jobs: a font taken apart into a directory of patterns, a directory
// put together into a font, one font file written as another, a font's sheet written, or a sheet
// taken back into its directory.
#include "converter/cheader_choice.h"
#include "converter/error.h"
#include "converter/image.h"
#include "converter/sheet.h"

struct ConvFontJob {
  const char* in;
  const char* out;
  bool force;              // -f
  int psf_version;         // --psf1 1, --psf2 2, else 0
  int width, height;       // --size, 0 when not given
  ImageLimits limits;      // the largest pattern
  SheetChoice sheet;       // --scale, --range
  bool sheet_options;      // --scale given
  CHeaderChoice cheader;   // --layout, --progmem, --tight, --range
  bool cheader_options;    // --layout, --progmem or --tight given
  bool strike;             // --strike
};

enum ConvFontOutcome {
  CONV_FONT_NONE,    // IN and OUT make no font job: they are images
  CONV_FONT_DONE,    // the job done
  CONV_FONT_FAILED,  // refused or failed: error says where and why; nothing was written
  CONV_FONT_USAGE,   // the command line asks for what cannot be: error.what says why
};

struct ConvFontResult {
  ConvFontOutcome outcome;
  ConvError error;
  std::string notice = "";  // done: what the file written could not hold, one line (empty: all of it)
};

ConvFontResult conv_font_run(const ConvFontJob& job);

// A new font: an empty glyph directory with a cell of width x height, one blank glyph for each
// code point from first to last (the surrogates left out), every glyph the cell's width, and
// ascent rows above the baseline (-1: three quarters of the cell). CONV_FONT_DONE, or
// CONV_FONT_FAILED with nothing written.
struct ConvNewFont {
  const char* dir;
  int width, height;
  uint32_t first, last;
  int ascent;
  bool force;
  ImageLimits limits;
};
ConvFontResult conv_font_new(const ConvNewFont& job);
