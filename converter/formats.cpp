// The table of the converter's formats: one row each, in the order the usage text lists them.
#include <cstring>
#include <vector>

#include "converter/formats.h"
#include "converter/sfnt.h"

namespace {

// Each adapter here gives one format's own writer the signature that the write_bytes or write_font
// column of conv_formats calls through, picking from ConvWriteOptions the settings that format
// uses. The result is 1 with the file in *bytes, or 0 with the reason in *error.
int vek_write(const Image& img, const ConvWriteOptions& opt, std::string* bytes, ConvError* error) {
  return conv_vek_write(img, conv_vek_header_name(opt.out).c_str(), bytes, error);
}

// conv_pbm_write returns the bytes themselves and has no way to report a failure, so the result is
// always 1 and the error parameter stays unnamed; xbm_write and cheader_write work the same way.
int pbm_write(const Image& img, const ConvWriteOptions& opt, std::string* bytes, ConvError*) {
  *bytes = conv_pbm_write(img, opt.plain);
  return 1;
}

int xbm_write(const Image& img, const ConvWriteOptions& opt, std::string* bytes, ConvError*) {
  *bytes = conv_xbm_write(img, conv_identifier(opt.out));
  return 1;
}

int png_write(const Image& img, const ConvWriteOptions&, std::string* bytes, ConvError* error) {
  // The encoder tells only that it failed, not why, so the reason the caller will print is set
  // here.
  if (conv_png_write(img, bytes)) return 1;
  error->what = "cannot encode the PNG image";
  return 0;
}

int cheader_write(const Image& img, const ConvWriteOptions& opt, std::string* bytes, ConvError*) {
  *bytes = conv_cheader_write(img, conv_identifier(opt.out));
  return 1;
}

int cheader_font_write(const Font& font, const ConvWriteOptions& opt, std::string* bytes, ConvError* error) {
  // Only the GFX layout can refuse a font, for example for codes beyond U+FFFF, so its result and
  // error are passed on; the other layouts return their text directly.
  if (opt.cheader.layout == CHEADER_GFX) return conv_gfx_write(font, conv_identifier(opt.out), opt.cheader, bytes, error);
  *bytes = conv_cheader_font_write(font, conv_identifier(opt.out), opt.cheader);
  return 1;
}

int bdf_write(const Font& font, const ConvWriteOptions&, std::string* bytes, ConvError* error) {
  return font_bdf_write(font, bytes, error);
}

int psf_write(const Font& font, const ConvWriteOptions& opt, std::string* bytes, ConvError* error) {
  return font_psf_write(font, opt.psf_version, bytes, error);
}

int unihex_write(const Font& font, const ConvWriteOptions& opt, std::string* bytes, ConvError* error) {
  return font_unihex_write(font, bytes, error, opt.notice);
}

int pcf_write(const Font& font, const ConvWriteOptions&, std::string* bytes, ConvError* error) {
  return font_pcf_write(font, bytes, error);
}

int otb_write(const Font& font, const ConvWriteOptions& opt, std::string* bytes, ConvError* error) {
  return font_otb_write(font, bytes, error, opt.notice);
}

int ttf_write(const Font& font, const ConvWriteOptions& opt, std::string* bytes, ConvError* error) {
  return font_ttf_write(font, opt.strike, bytes, error, opt.notice);
}

int fnt_write(const Font& font, const ConvWriteOptions& opt, std::string* bytes, ConvError* error) {
  return font_fnt_write(font, bytes, error, opt.notice);
}

int fon_write(const Font& font, const ConvWriteOptions& opt, std::string* bytes, ConvError* error) {
  std::string fnt;
  // The FNT bytes are built first and then wrapped as a list of one font. The && skips the
  // wrapping when the FNT fails, so *error keeps that first reason.
  return font_fnt_write(font, &fnt, error, opt.notice) && font_fon_write({fnt}, bytes, error);
}

int sheet_font_write(const Font& font, const ConvWriteOptions& opt, std::string* bytes, ConvError* error) {
  return sheet_write(font, opt.sheet, bytes, error);
}

}  // namespace

// Extensions must be lower case, because conv_format_of lowers the path's name before comparing.
// The extern declaration in the header gives this const array external linkage, which it would
// otherwise lack.
const ConvFormat conv_formats[] = {
    {"vek", conv_vek_read_bytes, vek_write, nullptr, nullptr, "the editor's pattern files (--on, --off)"},
    {"pbm", conv_pbm_read, pbm_write, nullptr, nullptr, "PBM, plain (P1) or raw (P4; --plain writes P1)"},
    {"xbm", conv_xbm_read, xbm_write, nullptr, nullptr, "XBM, the X bitmap as C text"},
    {"png", conv_png_read, png_write, nullptr, sheet_font_write,
     "PNG (dots darker than half are set; written 1-bit), or a whole font's sheet of glyphs"},
    {"h", nullptr, cheader_write, nullptr, cheader_font_write,
     "a C header of rows packed 8 dots a byte, or of a whole font (OUT only)"},
    {"bdf", nullptr, nullptr, font_bdf_read, bdf_write, "a whole BDF font (also .bdf.gz to read)"},
    {"pcf", nullptr, nullptr, font_pcf_read, pcf_write, "a whole PCF font, the X server's (also .pcf.gz to read)"},
    {"fnt", nullptr, nullptr, font_fnt_read, fnt_write, "a whole Windows raster font, FNT of version 2 or 3"},
    {"fon", nullptr, nullptr, font_fon_read, fon_write,
     "a Windows font file (FON) of raster fonts, --size choosing one of several"},
    {"psf", nullptr, nullptr, font_psf_read, psf_write, "a whole PSF font (also .psf.gz to read)"},
    {"hex", nullptr, nullptr, font_unihex_read, unihex_write,
     "a whole font in Unifont's .hex, 8 x 16 or 16 x 16 (also .hex.gz to read)"},
    {"otb", nullptr, nullptr, font_otb_read, otb_write,
     "a whole OpenType bitmap font, one strike: what GTK and Pango load"},
    {"ttf", nullptr, nullptr, font_otb_read, ttf_write,
     "a whole font as TrueType outlines of its dots (--strike: and its bitmaps)"},
};
const int conv_format_count = sizeof conv_formats / sizeof conv_formats[0];

const ConvFormat* conv_format_of(const char* path) {
  // Only the last path element is searched, so the dot of a directory, as in fonts.bdf/readme, is
  // not taken for an extension.
  const char* slash = std::strrchr(path, '/');
  const char* base = slash ? slash + 1 : path;
  std::string name;
  for (const char* p = base; *p; p++) name += *p >= 'A' && *p <= 'Z' ? static_cast<char>(*p - 'A' + 'a') : *p;
  bool gzip = false;
  // One .gz is taken off and remembered: FONT.BDF.GZ becomes font.bdf. A name that is just .gz is
  // left whole and then matches no row.
  if (name.size() > 3 && name.compare(name.size() - 3, 3, ".gz") == 0) {
    name.resize(name.size() - 3);
    gzip = true;
  }
  const size_t at = name.rfind('.');
  if (at == std::string::npos) return nullptr;
  // The whole rest of the name must equal the extension, so .hex does not match the row for h.
  // After a .gz only rows with a font reader count: a.bdf.gz finds bdf, a.png.gz finds nothing.
  for (const ConvFormat& f : conv_formats)
    if (name.compare(at + 1, std::string::npos, f.extension) == 0 && (!gzip || f.read_font)) return &f;
  return nullptr;
}

// Only the image columns are looked at, so formats that hold whole fonts alone are not listed.
// Reading gives ".vek, .pbm, .xbm or .png", and writing adds .h at the end.
std::string conv_format_list(bool writable) {
  std::vector<const char*> names;
  for (const ConvFormat& f : conv_formats)
    if (writable ? f.write_bytes != nullptr : f.read_bytes != nullptr) names.push_back(f.extension);
  std::string list;
  for (size_t i = 0; i < names.size(); i++) {
    // The last name is joined by " or " and those before it by commas; a single name gets no
    // separator.
    if (i > 0) list += i + 1 == names.size() ? " or " : ", ";
    list += std::string(".") + names[i];
  }
  return list;
}
