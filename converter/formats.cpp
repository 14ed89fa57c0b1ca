// The table of the converter's formats: one row each, in the order the usage text lists them.
#include <cstring>
#include <vector>

#include "converter/formats.h"

namespace {

int vek_write(const Image& img, const ConvWriteOptions& opt, std::string* bytes, std::string* error) {
  return conv_vek_write(img, conv_vek_header_name(opt.out).c_str(), bytes, error);
}

int pbm_write(const Image& img, const ConvWriteOptions& opt, std::string* bytes, std::string*) {
  *bytes = conv_pbm_write(img, opt.plain);
  return 1;
}

int xbm_write(const Image& img, const ConvWriteOptions& opt, std::string* bytes, std::string*) {
  *bytes = conv_xbm_write(img, conv_identifier(opt.out));
  return 1;
}

int png_write(const Image& img, const ConvWriteOptions&, std::string* bytes, std::string* error) {
  if (conv_png_write(img, bytes)) return 1;
  *error = "cannot encode the PNG image";
  return 0;
}

int cheader_write(const Image& img, const ConvWriteOptions& opt, std::string* bytes, std::string*) {
  *bytes = conv_cheader_write(img, conv_identifier(opt.out));
  return 1;
}

}  // namespace

const ConvFormat conv_formats[] = {
    {"vek", nullptr, conv_vek_read, vek_write, "the editor's pattern files (--on, --off)"},
    {"pbm", conv_pbm_read, nullptr, pbm_write, "PBM, plain (P1) or raw (P4; --plain writes P1)"},
    {"xbm", conv_xbm_read, nullptr, xbm_write, "XBM, the X bitmap as C text"},
    {"png", conv_png_read, nullptr, png_write, "PNG (dots darker than half are set; written 1-bit)"},
    {"h", nullptr, nullptr, cheader_write, "a C header of rows packed 8 dots a byte (OUT only)"},
};
const int conv_format_count = sizeof conv_formats / sizeof conv_formats[0];

const ConvFormat* conv_format_of(const char* path) {
  const char* slash = std::strrchr(path, '/');
  const char* base = slash ? slash + 1 : path;
  const char* dot = std::strrchr(base, '.');
  if (!dot) return nullptr;
  std::string ext;
  for (const char* p = dot + 1; *p; p++) ext += *p >= 'A' && *p <= 'Z' ? static_cast<char>(*p - 'A' + 'a') : *p;
  for (const ConvFormat& f : conv_formats)
    if (ext == f.extension) return &f;
  return nullptr;
}

std::string conv_format_list(bool writable) {
  std::vector<const char*> names;
  for (const ConvFormat& f : conv_formats)
    if (writable ? f.write_bytes != nullptr : f.read_bytes || f.read_path) names.push_back(f.extension);
  std::string list;
  for (size_t i = 0; i < names.size(); i++) {
    if (i > 0) list += i + 1 == names.size() ? " or " : ", ";
    list += std::string(".") + names[i];
  }
  return list;
}
