#pragma once
// PNG in memory through libpng, for the screen snapshots and the converter alike. Decoding takes
// any PNG (every bit depth, palette, alpha, interlace) and gives 8-bit samples; encoding writes
// IHDR, IDAT, the text chunks given and IEND and nothing else. Files are the caller's business:
// these work on bytes. Decoding passes over the text chunks (pngc_texts reads them).
#include <cstdint>
#include <string>
#include <vector>

constexpr int PNGC_MAX_SIDE = 16384;  // larger pictures are refused before any sample is decoded

enum PngcForm {
  PNGC_GREY,  // one sample a pixel; transparency is composed over white
  PNGC_RGB,   // three samples a pixel; transparency is dropped, the colour kept as it is
};

struct PngcPicture {
  int width = 0;
  int height = 0;
  PngcForm form = PNGC_GREY;
  std::vector<uint8_t> samples;  // rows from the top, without padding
};

// A text chunk: tEXt, or zTXt when compressed. Reading takes iTXt too (its language and
// translated keyword are dropped).
struct PngcText {
  std::string keyword;  // 1 to 79 Latin-1 characters
  std::string text;
  bool compressed = false;
};

// The size from the header alone. 1 with it; 0 with libpng's reason in *error.
int pngc_size(const std::string& png, int* width, int* height, std::string* error);
// The whole picture in the form asked for, each side at most max_side. 1 done; 0 with the reason
// in *error.
int pngc_decode(const std::string& png, PngcForm form, PngcPicture* out, std::string* error,
                int max_side = PNGC_MAX_SIDE);
// Writes the picture at bit_depth 8, or for PNGC_GREY also 1 (a sample of 128 or more is white)
// or 2 (the sample's top two bits: 0, 85, 170 and 255 are kept), with the text chunks given after
// the header; fast compresses runs of equal bytes alone, for large pictures of few greys. 1 done;
// 0 when libpng failed.
int pngc_encode(const PngcPicture& picture, int bit_depth, std::string* out, const std::vector<PngcText>& texts = {},
                bool fast = false);
// The same for a picture handed over row by row, so that a large one need not be held whole:
// row(context, y, samples) fills the width's samples of row y (three a pixel for PNGC_RGB).
struct PngcRows {
  int width, height;
  PngcForm form;
  void (*row)(void* context, int y, uint8_t* samples);
  void* context;
};
int pngc_encode_rows(const PngcRows& rows, int bit_depth, std::string* out, const std::vector<PngcText>& texts = {},
                     bool fast = false);
// The text chunks of the keyword given (every one where it is empty) wherever they stand in the
// file, in file order; a chunk of another keyword is passed over without being inflated, and one
// that cannot be read is left out. All their texts together hold at most max_total bytes. 1 with
// them; 0 when the bytes are not a PNG's chunks or the texts hold more (*error says which).
int pngc_texts(const std::string& png, const std::string& keyword, size_t max_total, std::vector<PngcText>* out,
               std::string* error);
