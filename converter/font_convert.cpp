#include "converter/font_convert.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "converter/font.h"
#include "converter/formats.h"
#include "converter/output.h"
#include "base/printable.h"

namespace {

// A problem that quotes the font's own bytes shows those that are no printable characters as \xNN.
int font_fail(const std::string& path, const std::string& problem) {
  std::fprintf(stderr, "yarvo-convert: %s: %s\n", path.c_str(), plat_printable(problem).c_str());
  return 1;
}

int font_usage(const std::string& problem) {
  std::fprintf(stderr, "yarvo-convert: %s (yarvo-convert --help shows the usage)\n", problem.c_str());
  return 2;
}

// A directory given as such: ending in "/", there already, or a new name without an extension.
bool font_is_dir(const char* path) {
  const size_t n = std::strlen(path);
  if (n > 0 && path[n - 1] == '/') return true;
  if (conv_is_directory(path)) return true;
  const char* slash = std::strrchr(path, '/');
  struct stat st;
  return !std::strchr(slash ? slash + 1 : path, '.') && lstat(path, &st) != 0;
}

std::string font_base_name(const char* dir) {
  std::string name = dir;
  while (name.size() > 1 && name.back() == '/') name.pop_back();
  const size_t slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

int font_read_file(const ConvFontJob& job, const ConvFormat& format, Font* font) {
  std::string data, error;
  if (!conv_read_file(job.in, &data, &error) || !font_gunzip(&data, CONV_INPUT_MAX, &error) ||
      !format.read_font(data, job.limits, font, &error))
    return font_fail(job.in, error);
  return 0;
}

int font_write_file(const ConvFontJob& job, const ConvFormat& format, const Font& font) {
  const ConvWriteOptions wopt = {job.out, false, job.psf_version};
  std::string bytes, error;
  if (!format.write_font(font, wopt, &bytes, &error)) return font_fail(job.out, error);
  if (!conv_output_write(job.out, job.force, bytes, &error)) return font_fail(job.out, error);
  return 0;
}

}  // namespace

int conv_font_run(const ConvFontJob& job, int* status) {
  const ConvFormat* in = conv_format_of(job.in);
  const ConvFormat* out = conv_format_of(job.out);
  const bool font_in = in && in->read_font;
  const bool font_out = out && out->write_font;
  const bool dir_in = !font_in && conv_is_directory(job.in);
  if (!font_in && !(dir_in && font_out)) return 0;
  const bool to_psf = out && std::strcmp(out->extension, "psf") == 0;
  if (job.psf_version && !to_psf) {
    *status = font_usage("--psf1 and --psf2 choose the version of a .psf that is written");
    return 1;
  }
  const std::string out_name = job.out;
  if (font_in && !font_out && !font_is_dir(job.out)) {
    *status = font_usage(out_name + ": a font is taken apart into a directory (DIR/) or written as .bdf, .psf or .h");
    return 1;
  }
  if (font_out && out_name.size() > 3 && out_name.compare(out_name.size() - 3, 3, ".gz") == 0) {
    *status = font_usage(out_name + ": cannot write gzip files");
    return 1;
  }
  if (font_in && !font_out && job.width > 0) {
    *status = font_usage("--size is for images, C headers and fonts that are put together");
    return 1;
  }
  std::string problem;
  if (font_out && !conv_output_check(job.out, job.force, &problem)) {
    *status = font_fail(job.out, problem);
    return 1;
  }
  Font font;
  std::string where, error;
  if (font_in) {
    *status = font_read_file(job, *in, &font);
    if (*status) return 1;
    if (!font_out) {
      *status = font_dir_write(job.out, font, job.force, &where, &error) ? 0 : font_fail(where, error);
      return 1;
    }
    if (job.width > 0)
      for (FontGlyph& g : font.glyphs)
        if (!img_fit(g.img, job.width, job.height, &g.img, &error)) {
          *status = font_fail(job.in, "glyph " + g.file + ": " + error);
          return 1;
        }
    if (job.width > 0) font.width = job.width, font.height = job.height;
  } else if (!font_dir_read(job.in, job.limits, job.width, job.height, &font, &where, &error)) {
    *status = font_fail(where, error);
    return 1;
  }
  if (font.name.empty()) font.name = font_base_name(job.in);
  *status = font_write_file(job, *out, font);
  return 1;
}
