// yarvo-convert: converts a dot pattern between the editor's .VEK files and PBM, XBM and PNG
// images, and writes C headers; takes whole BDF, PCF and PSF fonts apart into directories of patterns
// and puts them together (font_convert.h). Reads IN whole, checks everything, and only then
// writes OUT (through the safe write). Exit status 0 done, 1 failed, 2 usage.
#include <cstdio>
#include <cstring>
#include <string>

#include "converter/font_convert.h"
#include "converter/formats.h"
#include "converter/output.h"
#include "pattern/pattern_file.h"
#include "base/chars.h"
#include "machine/machine.h"
#include "base/printable.h"

#ifndef YARVO_VERSION
#define YARVO_VERSION "1.0"
#endif

namespace {

constexpr int CONV_FAILED = 1;
constexpr int CONV_USAGE = 2;

const char conv_usage_head[] =
    "Usage: yarvo-convert [options] IN OUT\n"
    "Converts a dot pattern between the Yarvo editor's .VEK files and PBM, XBM and PNG images,\n"
    "or writes it as a C header (.h). The formats follow the extensions of IN and OUT, in any\n"
    "letter case. A whole font (.bdf, .pcf, .psf, .hex, .otb, .ttf, .fnt, .fon) is taken apart into a\n"
    "directory, one NNNN.VEK a glyph named by its code point in hex and the font's facts in\n"
    "FONT.TXT (yarvo-convert FONT DIR/), a directory is put together into a font (yarvo-convert DIR/\n"
    "FONT), a font or directory is shown on one sheet (yarvo-convert FONT sheet.png) and an edited\n"
    "sheet taken back into its directory (yarvo-convert sheet.png DIR/), and a new font started as an\n"
    "empty directory\n"
    "(yarvo-convert --new WxH [--range U+0020-U+007E] [--baseline N] DIR/):\n";

const char conv_usage_options[] =
    "\n"
    "  --on C     the character of a set dot in .VEK files (default *)\n"
    "  --off C    the character of a clear dot in .VEK files (default .)\n"
    "  --pc98     the limits of yarvo98: at most 121 x 91 dots (otherwise 121 x 101)\n"
    "  --plain    write PBM as plain text (P1) instead of raw bytes (P4)\n"
    "  --size WxH write exactly W x H dots (images, C headers), or the cell of a font put together,\n"
    "             or the font of that cell taken from a FON\n"
    "  --psf1, --psf2  the PSF version to write (otherwise the font's own, else 2)\n"
    "  --scale N  a sheet's dots, N x N for each of a glyph's (1 to 64, default 1)\n"
    "  --range U+XXXX-U+YYYY  a sheet or a font's C header of only the glyphs whose code point\n"
    "             lies in the range\n"
    "  --layout L a font's C header in layout L: rows (default), rows-lsb, pages (8 rows a byte,\n"
    "             for OLED and LCD controllers), packed (no padding at a row's end) or gfx (the\n"
    "             GFXfont of the Adafruit GFX library, of --range or the font's first to last code)\n"
    "  --new WxH  a new font of blank glyphs with a cell of W x H dots in DIR/, one for each code\n"
    "             point of --range (default U+0020-U+007E), each the cell's width\n"
    "  --baseline N  the new font's rows above the baseline (default three quarters of the cell)\n"
    "  --tight    a font's C header with each glyph's tight box, its place and its advance\n"
    "  --progmem  a font's C header with its arrays in PROGMEM (AVR program memory)\n"
    "  --strike   a TrueType font (OUT .ttf) with its bitmaps embedded beside the outlines\n"

    "  -f         replace OUT when it exists\n"
    "  --help     show this text\n"
    "  --version  show the version\n";

struct ConvOptions {
  const char* in = nullptr;
  const char* out = nullptr;
  int on_char = '*';
  int off_char = '.';
  int pc98 = 0;
  int plain = 0;
  int force = 0;
  int psf_version = 0;
  int width = 0, height = 0;  // --size
  int new_width = 0, new_height = 0;  // --new
  int baseline = -1;                  // --baseline
  SheetChoice sheet;          // --scale, --range
  bool sheet_options = false;  // --scale given
  CHeaderChoice cheader;      // --layout, --progmem, --tight, --range
  bool cheader_options = false;  // --layout, --progmem or --tight given
  bool strike = false;           // --strike
};

// "WxH", each side 1 to 4096.
int conv_size(const char* value, int* width, int* height) {
  int w = 0, h = 0, taken = 0;
  char x = 0;
  if (std::sscanf(value, "%5d%c%5d%n", &w, &x, &h, &taken) != 3 || value[taken] != 0 || (x != 'x' && x != 'X') ||
      w < 1 || h < 1 || w > 4096 || h > 4096 || !(value[0] >= '0' && value[0] <= '9'))
    return 0;
  *width = w;
  *height = h;
  return 1;
}

// "U+0000-U+00FF" (or without the "U+"), the first no greater than the last.
int conv_range(const char* value, uint32_t* first, uint32_t* last) {
  std::string plain = value;
  for (size_t at; (at = plain.find("U+")) != std::string::npos;) plain.erase(at, 2);
  unsigned long a = 0, b = 0;
  int taken = 0;
  if (plain.find_first_not_of("0123456789abcdefABCDEF-") != std::string::npos ||
      std::sscanf(plain.c_str(), "%6lx-%6lx%n", &a, &b, &taken) != 2 || plain[taken] != 0 || a > b || b > FONT_MAX_CODE)
    return 0;
  *first = static_cast<uint32_t>(a);
  *last = static_cast<uint32_t>(b);
  return 1;
}

int conv_usage_error(const std::string& problem) {
  std::fprintf(stderr, "yarvo-convert: %s (yarvo-convert --help shows the usage)\n", problem.c_str());
  return CONV_USAGE;
}

// The error names its file, else the one given. What may quote bytes of the file (a word of a
// font's facts, a property): they are shown as \xNN where they are no printable characters.
int conv_report(const char* path, const ConvError& error) {
  const std::string& where = error.where.empty() ? std::string(path) : error.where;
  std::fprintf(stderr, "yarvo-convert: %s: %s\n", where.c_str(), printable_text(error.what).c_str());
  return CONV_FAILED;
}

// A dot character for the .VEK files: one printable character other than the blank and "{"
// (which would start a comment), kept in upper case as the reader compares in upper case.
int conv_dot_char(const char* option, const char* value, int* result, std::string* problem) {
  const unsigned char c = static_cast<unsigned char>(value[0]);
  if (c == 0 || value[1] != 0) {
    *problem = std::string(option) + " takes one character";
    return 0;
  }
  if (c <= 0x20 || c >= 0x7F || c == '{') {
    *problem = std::string(option) + " cannot be a blank, a control character or \"{\"";
    return 0;
  }
  *result = ch_upper(c);
  return 1;
}

// 1 parsed, 0 usage error (message given), -1 --help or --version shown.
int conv_parse(int argc, char** argv, ConvOptions* opt, int* status) {
  const char* files[2] = {nullptr, nullptr};
  int nfiles = 0, options_done = 0;
  for (int i = 1; i < argc; i++) {
    const char* a = argv[i];
    std::string problem;
    if (!options_done && a[0] == '-' && a[1] != 0) {
      if (std::strcmp(a, "--") == 0) {
        options_done = 1;
      } else if (std::strcmp(a, "--help") == 0) {
        std::fputs(conv_usage_head, stdout);
        for (int f = 0; f < conv_format_count; f++)
          std::printf("  .%-9s %s\n", conv_formats[f].extension, conv_formats[f].usage);
        std::fputs(conv_usage_options, stdout);
        *status = 0;
        return -1;
      } else if (std::strcmp(a, "--version") == 0) {
        std::printf("yarvo-convert %s\n", YARVO_VERSION);
        *status = 0;
        return -1;
      } else if (std::strcmp(a, "-f") == 0) {
        opt->force = 1;
      } else if (std::strcmp(a, "--pc98") == 0) {
        opt->pc98 = 1;
      } else if (std::strcmp(a, "--plain") == 0) {
        opt->plain = 1;
      } else if (std::strcmp(a, "--strike") == 0) {
        opt->strike = true;
      } else if (std::strcmp(a, "--psf1") == 0 || std::strcmp(a, "--psf2") == 0) {
        opt->psf_version = a[5] - '0';
      } else if (std::strcmp(a, "--size") == 0) {
        if (i + 1 >= argc || !conv_size(argv[i + 1], &opt->width, &opt->height)) {
          *status = conv_usage_error("--size needs a width and height, as 8x16 (1 to 4096 each)");
          return 0;
        }
        i++;
      } else if (std::strcmp(a, "--new") == 0) {
        if (i + 1 >= argc || !conv_size(argv[i + 1], &opt->new_width, &opt->new_height)) {
          *status = conv_usage_error("--new needs the cell's width and height, as 8x16 (1 to 4096 each)");
          return 0;
        }
        i++;
      } else if (std::strcmp(a, "--baseline") == 0) {
        int n = 0, taken = 0;
        if (i + 1 >= argc || !(argv[i + 1][0] >= '0' && argv[i + 1][0] <= '9') ||
            std::sscanf(argv[i + 1], "%4d%n", &n, &taken) != 1 || argv[i + 1][taken] != 0) {
          *status = conv_usage_error("--baseline needs the rows above the baseline, 0 to the cell's height");
          return 0;
        }
        opt->baseline = n;
        i++;
      } else if (std::strcmp(a, "--layout") == 0) {
        if (i + 1 >= argc || !conv_cheader_layout(argv[i + 1], &opt->cheader.layout)) {
          *status = conv_usage_error("--layout needs rows, rows-lsb, pages, packed or gfx");
          return 0;
        }
        opt->cheader_options = true;
        i++;
      } else if (std::strcmp(a, "--tight") == 0 || std::strcmp(a, "--progmem") == 0) {
        (a[2] == 't' ? opt->cheader.tight : opt->cheader.progmem) = true;
        opt->cheader_options = true;
      } else if (std::strcmp(a, "--scale") == 0) {
        int n = 0, taken = 0;
        if (i + 1 >= argc || !(argv[i + 1][0] >= '0' && argv[i + 1][0] <= '9') ||
            std::sscanf(argv[i + 1], "%3d%n", &n, &taken) != 1 || argv[i + 1][taken] != 0 || n < 1 || n > SHEET_MAX_SCALE) {
          *status = conv_usage_error("--scale needs a number of 1 to 64");
          return 0;
        }
        opt->sheet.scale = n;
        opt->sheet_options = true;
        i++;
      } else if (std::strcmp(a, "--range") == 0) {
        if (i + 1 >= argc || !conv_range(argv[i + 1], &opt->sheet.first, &opt->sheet.last)) {
          *status = conv_usage_error("--range needs two code points, as U+0000-U+00FF");
          return 0;
        }
        opt->sheet.range = opt->cheader.range = true;
        opt->cheader.first = opt->sheet.first;
        opt->cheader.last = opt->sheet.last;
        i++;
      } else if (std::strcmp(a, "--on") == 0 || std::strcmp(a, "--off") == 0) {
        if (i + 1 >= argc) {
          *status = conv_usage_error(std::string(a) + " needs a character");
          return 0;
        }
        int* target = a[3] == 'n' ? &opt->on_char : &opt->off_char;
        if (!conv_dot_char(a, argv[++i], target, &problem)) {
          *status = conv_usage_error(problem);
          return 0;
        }
      } else {
        *status = conv_usage_error(std::string("unknown option \"") + a + "\"");
        return 0;
      }
      continue;
    }
    if (nfiles == 2) {
      *status = conv_usage_error("more than two files given");
      return 0;
    }
    files[nfiles++] = a;
  }
  if (opt->new_width > 0) {
    if (nfiles != 1) {
      *status = conv_usage_error("--new makes one directory: yarvo-convert --new WxH DIR/");
      return 0;
    }
    if (opt->baseline > opt->new_height) {
      *status = conv_usage_error("--baseline needs the rows above the baseline, 0 to the cell's height");
      return 0;
    }
    if (opt->width > 0 || opt->psf_version || opt->sheet_options || opt->cheader_options || opt->plain) {
      *status = conv_usage_error("--new takes only --range, --baseline, --pc98 and -f");
      return 0;
    }
    opt->out = files[0];
    return 1;
  }
  if (opt->baseline >= 0) {
    *status = conv_usage_error("--baseline gives the baseline of a new font (--new)");
    return 0;
  }
  if (nfiles < 2) {
    *status = conv_usage_error(nfiles == 0 ? "IN and OUT missing" : "OUT missing");
    return 0;
  }
  if (opt->on_char == opt->off_char) {
    *status = conv_usage_error("--on and --off give the same character");
    return 0;
  }
  opt->in = files[0];
  opt->out = files[1];
  return 1;
}

int conv_read(const ConvFormat& format, const char* path, const ImageLimits& limits, Image* img,
              ConvError* error) {
  std::string data;
  if (!conv_read_file(path, &data, error)) return 0;
  return format.read_bytes(data, limits, img, error);
}

int conv_write(const ConvFormat& format, const ConvOptions& opt, const Image& img, ConvError* error) {
  const ConvWriteOptions wopt = {opt.out, opt.plain != 0, opt.psf_version, opt.sheet, opt.cheader, false};
  std::string bytes;
  return format.write_bytes(img, wopt, &bytes, error) && conv_output_write(opt.out, opt.force, bytes, error);
}

}  // namespace

int main(int argc, char** argv) {
  ConvOptions opt;
  int status = 0;
  if (conv_parse(argc, argv, &opt, &status) <= 0) return status;

  conv_vek_chars = {static_cast<uint8_t>(opt.on_char), static_cast<uint8_t>(opt.off_char)};
  const Machine& target = opt.pc98 ? machine_pc98 : machine_vga;
  const ImageLimits limits = {machine_max_width(target), machine_max_height(target)};
  if (opt.new_width > 0) {
    const bool range = opt.sheet.range;
    const ConvNewFont job = {opt.out, opt.new_width, opt.new_height, range ? opt.sheet.first : 0x20u,
                             range ? opt.sheet.last : 0x7Eu, opt.baseline, opt.force != 0, limits};
    const ConvFontResult made = conv_font_new(job);
    return made.outcome == CONV_FONT_DONE ? 0 : conv_report(opt.out, made.error);
  }
  const ConvFontJob font_job = {opt.in,     opt.out,   opt.force != 0, opt.psf_version,     opt.width,
                                opt.height, limits,    opt.sheet,      opt.sheet_options, opt.cheader,
                                opt.cheader_options, opt.strike};
  const ConvFontResult font = conv_font_run(font_job);
  switch (font.outcome) {
    case CONV_FONT_NONE: break;
    case CONV_FONT_DONE:
      if (!font.notice.empty()) std::fprintf(stderr, "yarvo-convert: %s: %s\n", opt.out, font.notice.c_str());
      return 0;
    case CONV_FONT_FAILED: return conv_report(opt.in, font.error);
    case CONV_FONT_USAGE: return conv_usage_error(font.error.what);
  }
  if (opt.strike) return conv_usage_error("--strike embeds the bitmaps in a TrueType font that is written (OUT .ttf)");
  if (opt.psf_version) return conv_usage_error("--psf1 and --psf2 choose the version of a .psf that is written");
  if (opt.sheet_options || opt.sheet.range)
    return conv_usage_error("--scale and --range choose what a sheet (OUT .png) shows");
  if (opt.cheader_options)
    return conv_usage_error("--layout, --progmem and --tight choose what a font's C header (OUT .h) holds");

  const ConvFormat* in_format = conv_format_of(opt.in);
  const ConvFormat* out_format = conv_format_of(opt.out);
  if (!in_format || !in_format->read_bytes)
    return conv_usage_error(std::string(opt.in) + ": cannot read this kind of file (IN must end in " +
                            conv_format_list(false) + ")");
  if (!out_format || !out_format->write_bytes)
    return conv_usage_error(std::string(opt.out) + ": cannot write this kind of file (OUT must end in " +
                            conv_format_list(true) + ")");

  ConvError error;
  if (!conv_output_check(opt.out, opt.force, &error)) return conv_report(opt.out, error);

  Image img;
  if (!conv_read(*in_format, opt.in, limits, &img, &error)) return conv_report(opt.in, error);
  if (opt.width > 0 && !img_fit(img, opt.width, opt.height, &img, &error)) {
    error.what += " (--size " + std::to_string(opt.width) + "x" + std::to_string(opt.height) + ")";
    return conv_report(opt.in, error);
  }
  if (!conv_write(*out_format, opt, img, &error)) return conv_report(opt.out, error);
  return 0;
}
