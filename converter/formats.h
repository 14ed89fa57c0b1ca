#pragma once
// The converter's file formats. Readers take the whole file's bytes, check every size and length
// against the data they were given, and return 1 with the image or 0 with a one-line reason in
// *error (no file name: the caller puts that in front). Writers return the file's bytes.
//   PBM  plain (P1) and raw (P4) on reading; raw P4 on writing, or plain P1 on request.
//   XBM  the X bitmap C text, 8-bit values, least significant bit leftmost.
//   PNG  any PNG on reading (a dot is set where the luminance is below half, transparency counts
//        as white); 1-bit greyscale on writing.
//   .h   output only: a C array of rows packed 8 dots a byte, most significant bit leftmost.
//   .VEK the editor's own pattern files, read and written by the editor's own reader and writer.
#include <string>

#include "converter/image.h"

enum ConvFormat { CONV_UNKNOWN, CONV_VEK, CONV_PBM, CONV_XBM, CONV_PNG, CONV_CHEADER };

ConvFormat conv_format_of(const char* path);  // by the extension, in any letter case

int conv_pbm_read(const std::string& data, const ImageLimits& limits, Image* img, std::string* error);
std::string conv_pbm_write(const Image& img, int plain);

int conv_xbm_read(const std::string& data, const ImageLimits& limits, Image* img, std::string* error);
std::string conv_xbm_write(const Image& img, const std::string& name);

int conv_png_read(const std::string& data, const ImageLimits& limits, Image* img, std::string* error);
int conv_png_write(const Image& img, std::string* out);  // 1 done, 0 libpng failed

std::string conv_cheader_write(const Image& img, const std::string& name);
// A C identifier made from a path's base name without its extension: every character that may
// not stand in an identifier becomes "_", a leading digit or a keyword gets a "_" added.
std::string conv_identifier(const char* path);

// The .VEK files go through the DOS text streams and the editor's pattern store, which must have
// been allocated (pat_alloc). Reading refuses a pattern larger than the limits.
int conv_vek_read(const char* path, const ImageLimits& limits, Image* img, std::string* error);
// Writes the image as the editor's Save would, at the smallest size that covers it, with
// header_name in the header. 1 written and closed cleanly; 0 and *error otherwise.
int conv_vek_write(const char* path, const char* header_name, const Image& img, std::string* error);
// The name as the editor's Save holds it: upper case, at most 63 characters (a longer path is
// represented by its last part).
std::string conv_vek_header_name(const char* path);
