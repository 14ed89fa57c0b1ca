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

// The usage text is in two parts because conv_opt_help prints the table of formats between them:
// this one ends in a colon, and the second opens with an empty line.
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

// What conv_parse gathers from the command line. Several defaults also mean "not given": 0 for
// width, new_width and psf_version, -1 for baseline, where 0 is a value the user may give. in
// stays nullptr when a new font is made.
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
  // Kept apart from the scale itself, since --scale 1 may equal the default and could not be told
  // from no option.
  bool sheet_options = false;  // --scale given
  CHeaderChoice cheader;      // --layout, --progmem, --tight, --range
  bool cheader_options = false;  // --layout, --progmem or --tight given
  bool strike = false;           // --strike
};

// "WxH", each side 1 to 4096.
int conv_size(const char* value, int* width, int* height) {
  // The results go into locals first, so a refused value leaves the caller's width and height as
  // they were.
  int w = 0, h = 0, taken = 0;
  char x = 0;
  // "8x16" gives w 8, x 'x', h 16 and taken 4, where the string must end. %n does not count in
  // sscanf's result, hence 3. The field width of 5 keeps the numbers within an int: "123456x8"
  // reads 12345, then '6' as the separator, and is refused.
  if (std::sscanf(value, "%5d%c%5d%n", &w, &x, &h, &taken) != 3 || value[taken] != 0 || (x != 'x' && x != 'X') ||
      w < 1 || h < 1 || w > 4096 || h > 4096 || !(value[0] >= '0' && value[0] <= '9'))
    return 0;
  *width = w;
  *height = h;
  return 1;
}

// "U+0000-U+00FF" (or without the "U+"), the first no greater than the last.
int conv_range(const char* value, uint32_t* first, uint32_t* last) {
  // "U+0020-U+007E" becomes "0020-007E", so one scan serves both spellings. A small "u+" is not
  // taken off and fails the test of the characters below.
  std::string plain = value;
  // Every pass shortens the string by two characters, so the loop ends.
  for (size_t at; (at = plain.find("U+")) != std::string::npos;) plain.erase(at, 2);
  unsigned long a = 0, b = 0;
  int taken = 0;
  // The set of characters is tested first because %lx would also take blanks and a "0x". A minus
  // sign does pass it: "-5-10" scans as a huge a, which a > b then refuses. The bound on b also
  // keeps both numbers within 32 bits for the casts.
  if (plain.find_first_not_of("0123456789abcdefABCDEF-") != std::string::npos ||
      std::sscanf(plain.c_str(), "%6lx-%6lx%n", &a, &b, &taken) != 2 || plain[taken] != 0 || a > b || b > FONT_MAX_CODE)
    return 0;
  *first = static_cast<uint32_t>(a);
  *last = static_cast<uint32_t>(b);
  return 1;
}

// Prints the problem and gives back the exit status, so that a caller can store it in *status or
// main can return it directly.
int conv_usage_error(const std::string& problem) {
  std::fprintf(stderr, "yarvo-convert: %s (yarvo-convert --help shows the usage)\n", problem.c_str());
  return CONV_USAGE;
}

// The error names its file, else the one given. What may quote bytes of the file (a word of a
// font's facts, a property): they are shown as \xNN where they are no printable characters.
int conv_report(const char* path, const ConvError& error) {
  // The choice makes a temporary string in both cases; binding it to the reference keeps it alive
  // to the end of the function.
  const std::string& where = error.where.empty() ? std::string(path) : error.where;
  std::fprintf(stderr, "yarvo-convert: %s: %s\n", where.c_str(), printable_text(error.what).c_str());
  return CONV_FAILED;
}

// A dot character for the .VEK files: one printable character other than the blank and "{"
// (which would start a comment), kept in upper case as the reader compares in upper case.
int conv_dot_char(const char* option, const char* value, int* result, std::string* problem) {
  // Unsigned, because a byte of 0x80 or more would be negative in a signed char and slip under the
  // comparison with 0x20.
  const unsigned char c = static_cast<unsigned char>(value[0]);
  // An empty value is caught by the first test, so value[1] is read only where there is a
  // value[0]. A character of several UTF-8 bytes is refused here as well.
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

// What an option did: taken, refused (the problem says why) or a text shown (--help, --version).
enum class ConvTook { taken, refused, shown };

// Each option's work on its value (nullptr for an option without one, or where the value is
// missing at the end of the line).
using ConvOptionFn = ConvTook (*)(const char* name, const char* value, ConvOptions* opt, std::string* problem);

// The list of formats comes from conv_formats, so a format added there shows up without a change
// here. Returning shown ends the parsing with status 0, and arguments after --help are not looked
// at.
ConvTook conv_opt_help(const char*, const char*, ConvOptions*, std::string*) {
  std::fputs(conv_usage_head, stdout);
  for (int f = 0; f < conv_format_count; f++)
    std::printf("  .%-9s %s\n", conv_formats[f].extension, conv_formats[f].usage);
  std::fputs(conv_usage_options, stdout);
  return ConvTook::shown;
}

ConvTook conv_opt_version(const char*, const char*, ConvOptions*, std::string*) {
  std::printf("yarvo-convert %s\n", YARVO_VERSION);
  return ConvTook::shown;
}

ConvTook conv_opt_force(const char*, const char*, ConvOptions* opt, std::string*) {
  opt->force = 1;
  return ConvTook::taken;
}

// Only notes the wish; main picks the machine whose limits hold once the whole line is parsed.
ConvTook conv_opt_pc98(const char*, const char*, ConvOptions* opt, std::string*) {
  opt->pc98 = 1;
  return ConvTook::taken;
}

ConvTook conv_opt_plain(const char*, const char*, ConvOptions* opt, std::string*) {
  opt->plain = 1;
  return ConvTook::taken;
}

ConvTook conv_opt_strike(const char*, const char*, ConvOptions* opt, std::string*) {
  opt->strike = true;
  return ConvTook::taken;
}

// --psf1 and --psf2: the digit is the version.
ConvTook conv_opt_psf(const char* name, const char*, ConvOptions* opt, std::string*) {
  // In "--psf1" the character at index 5 is '1', which gives 1. conv_find_option matches whole
  // names, so a digit is sure to be there.
  opt->psf_version = name[5] - '0';
  return ConvTook::taken;
}

// Sets the message and the result in one step, so that an option's function can refuse with a
// single return.
ConvTook conv_refused(std::string* problem, const std::string& text) {
  *problem = text;
  return ConvTook::refused;
}

ConvTook conv_opt_size(const char*, const char* value, ConvOptions* opt, std::string* problem) {
  // The test for nullptr comes first: conv_parse passes it when the option is the last argument.
  if (!value || !conv_size(value, &opt->width, &opt->height))
    return conv_refused(problem, "--size needs a width and height, as 8x16 (1 to 4096 each)");
  return ConvTook::taken;
}

ConvTook conv_opt_new(const char*, const char* value, ConvOptions* opt, std::string* problem) {
  // conv_size refuses a width of 0, so new_width above 0 can later serve as the mark that --new
  // was given.
  if (!value || !conv_size(value, &opt->new_width, &opt->new_height))
    return conv_refused(problem, "--new needs the cell's width and height, as 8x16 (1 to 4096 each)");
  return ConvTook::taken;
}

// A count of at most `digits` digits, the whole value.
bool conv_count(const char* value, int digits, int* n) {
  // Builds the scan format, "%3d%n" for 3 digits. The count is put in as one character, so digits
  // must lie in 1 to 9.
  const char format[] = {'%', static_cast<char>('0' + digits), 'd', '%', 'n', 0};
  int taken = 0;
  // The first character must be a digit because %d would skip blanks and take a sign. A number
  // that is too long leaves a rest: "1000" with 3 digits reads 100, stops at index 3 and finds '0'
  // instead of the end.
  return value && value[0] >= '0' && value[0] <= '9' && std::sscanf(value, format, n, &taken) == 1 &&
         value[taken] == 0;
}

ConvTook conv_opt_baseline(const char*, const char* value, ConvOptions* opt, std::string* problem) {
  int n = 0;
  // Four digits are enough for the largest cell, 4096. The comparison with the cell's height waits
  // for conv_take_files, since --new may follow --baseline on the line.
  if (!conv_count(value, 4, &n))
    return conv_refused(problem, "--baseline needs the rows above the baseline, 0 to the cell's height");
  opt->baseline = n;
  return ConvTook::taken;
}

ConvTook conv_opt_layout(const char*, const char* value, ConvOptions* opt, std::string* problem) {
  if (!value || !conv_cheader_layout(value, &opt->cheader.layout))
    return conv_refused(problem, "--layout needs rows, rows-lsb, pages, packed or gfx");
  // Remembers that an option for C headers was given, so that it can be refused with --new or
  // where no font job takes it, instead of being passed over.
  opt->cheader_options = true;
  return ConvTook::taken;
}

// --tight and --progmem.
ConvTook conv_opt_cheader_flag(const char* name, const char*, ConvOptions* opt, std::string*) {
  (name[2] == 't' ? opt->cheader.tight : opt->cheader.progmem) = true;
  opt->cheader_options = true;
  return ConvTook::taken;
}

ConvTook conv_opt_scale(const char*, const char* value, ConvOptions* opt, std::string* problem) {
  int n = 0;
  // Three digits let through up to 999; the bound SHEET_MAX_SCALE then decides.
  if (!conv_count(value, 3, &n) || n < 1 || n > SHEET_MAX_SCALE)
    return conv_refused(problem, "--scale needs a number of 1 to 64");
  opt->sheet.scale = n;
  opt->sheet_options = true;
  return ConvTook::taken;
}

ConvTook conv_opt_range(const char*, const char* value, ConvOptions* opt, std::string* problem) {
  if (!value || !conv_range(value, &opt->sheet.first, &opt->sheet.last))
    return conv_refused(problem, "--range needs two code points, as U+0000-U+00FF");
  // One range serves both the sheet and the C header. sheet_options stays as it is on purpose:
  // conv_take_files refuses --new with sheet_options set, and --new does take --range.
  opt->sheet.range = opt->cheader.range = true;
  opt->cheader.first = opt->sheet.first;
  opt->cheader.last = opt->sheet.last;
  return ConvTook::taken;
}

// --on and --off.
ConvTook conv_opt_dot(const char* name, const char* value, ConvOptions* opt, std::string* problem) {
  if (!value) return conv_refused(problem, std::string(name) + " needs a character");
  // The fourth character tells the names apart: 'n' in "--on", 'f' in "--off".
  int* target = name[3] == 'n' ? &opt->on_char : &opt->off_char;
  // Whether the two characters differ is tested in conv_take_files, since the other one may still
  // come.
  return conv_dot_char(name, value, target, problem) ? ConvTook::taken : ConvTook::refused;
}

// One row of the option table. takes_value makes conv_parse hand over the next argument and step
// past it.
struct ConvOption {
  const char* name;
  bool takes_value;  // the next argument is its value
  ConvOptionFn apply;
};

// The order of the rows does not matter, as names are compared whole. The functions shared by two
// options tell them apart by a letter at a fixed place in the name, so a renamed option must keep
// that letter where they look. The text of --help is separate, in conv_usage_options.
constexpr ConvOption conv_options[] = {
    {"--help", false, conv_opt_help},         {"--version", false, conv_opt_version},
    {"-f", false, conv_opt_force},            {"--pc98", false, conv_opt_pc98},
    {"--plain", false, conv_opt_plain},       {"--strike", false, conv_opt_strike},
    {"--psf1", false, conv_opt_psf},          {"--psf2", false, conv_opt_psf},
    {"--size", true, conv_opt_size},          {"--new", true, conv_opt_new},
    {"--baseline", true, conv_opt_baseline},  {"--layout", true, conv_opt_layout},
    {"--tight", false, conv_opt_cheader_flag}, {"--progmem", false, conv_opt_cheader_flag},
    {"--scale", true, conv_opt_scale},        {"--range", true, conv_opt_range},
    {"--on", true, conv_opt_dot},             {"--off", true, conv_opt_dot},
};

const ConvOption* conv_find_option(const char* name) {
  for (const ConvOption& o : conv_options)
    if (std::strcmp(o.name, name) == 0) return &o;
  return nullptr;
}

// The files the options leave, against what the options ask of them: --new makes one directory,
// everything else reads IN and writes OUT. 1 fine, 0 usage error (message given).
int conv_take_files(const char* const* files, int nfiles, ConvOptions* opt, int* status) {
  // A new font has no IN, so its rules are tested here and the ones for a conversion are not
  // reached.
  if (opt->new_width > 0) {
    if (nfiles != 1) {
      *status = conv_usage_error("--new makes one directory: yarvo-convert --new WxH DIR/");
      return 0;
    }
    // A baseline equal to the height passes: with 8x16, 16 is taken and 17 refused. Where the
    // option is missing, -1 passes too and goes on to conv_font_new as it is.
    if (opt->baseline > opt->new_height) {
      *status = conv_usage_error("--baseline needs the rows above the baseline, 0 to the cell's height");
      return 0;
    }
    // --range is left out of this test because it chooses the code points of the new font.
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
  // More than two cannot arrive here, as conv_parse stops at the third file.
  if (nfiles < 2) {
    *status = conv_usage_error(nfiles == 0 ? "IN and OUT missing" : "OUT missing");
    return 0;
  }
  // With equal characters a set dot could not be told from a clear one. Both are in upper case by
  // now, so "--on x --off X" is refused, and so is "--on ." beside the default clear dot.
  if (opt->on_char == opt->off_char) {
    *status = conv_usage_error("--on and --off give the same character");
    return 0;
  }
  opt->in = files[0];
  opt->out = files[1];
  return 1;
}

// 1 parsed, 0 usage error (message given), -1 --help or --version shown.
int conv_parse(int argc, char** argv, ConvOptions* opt, int* status) {
  const char* files[2] = {nullptr, nullptr};
  int nfiles = 0, options_done = 0;
  for (int i = 1; i < argc; i++) {
    const char* a = argv[i];
    // A lone "-" and an empty argument count as files, and after "--" so does everything that
    // follows.
    if (options_done || a[0] != '-' || a[1] == 0) {
      if (nfiles == 2) {
        *status = conv_usage_error("more than two files given");
        return 0;
      }
      files[nfiles++] = a;
      continue;
    }
    if (std::strcmp(a, "--") == 0) {
      options_done = 1;
      continue;
    }
    const ConvOption* option = conv_find_option(a);
    if (!option) {
      *status = conv_usage_error(std::string("unknown option \"") + a + "\"");
      return 0;
    }
    // The next argument is taken whatever it looks like, so "--off -" makes the minus sign the
    // clear dot. At the end of the line the value is nullptr and the option's own function words
    // the complaint.
    const char* value = option->takes_value && i + 1 < argc ? argv[i + 1] : nullptr;
    std::string problem;
    const ConvTook took = option->apply(a, value, opt, &problem);
    if (took == ConvTook::shown) {
      *status = 0;
      return -1;
    }
    if (took == ConvTook::refused) {
      *status = conv_usage_error(problem);
      return 0;
    }
    // Steps past the value, which would otherwise be read again as a file or an option.
    if (option->takes_value) i++;
  }
  // The combinations are judged only now, with the whole line read, so the order of the options
  // makes no difference.
  return conv_take_files(files, nfiles, opt, status);
}

int conv_read(const ConvFormat& format, const char* path, const ImageLimits& limits, Image* img,
              ConvError* error) {
  std::string data;
  if (!conv_read_file(path, &data, error)) return 0;
  return format.read_bytes(data, limits, img, error);
}

int conv_write(const ConvFormat& format, const ConvOptions& opt, const Image& img, ConvError* error) {
  // The values are matched to the fields by position, so a change in the order of ConvWriteOptions
  // must be followed here.
  const ConvWriteOptions wopt = {opt.out, opt.plain != 0, opt.psf_version, opt.sheet, opt.cheader, false};
  std::string bytes;
  // The bytes are made whole in memory first. When that fails, the && keeps conv_output_write from
  // being called and OUT is not touched.
  return format.write_bytes(img, wopt, &bytes, error) && conv_output_write(opt.out, opt.force, bytes, error);
}

}  // namespace

int main(int argc, char** argv) {
  ConvOptions opt;
  int status = 0;
  // Both a usage error and a shown text end here; status holds 2 for the one and 0 for the other.
  if (conv_parse(argc, argv, &opt, &status) <= 0) return status;

  // Set before the first pattern is read or written, as the readers and writers are not handed the
  // characters. conv_dot_char allows only 0x21 to 0x7E, so the casts lose nothing.
  conv_vek_set_chars({static_cast<uint8_t>(opt.on_char), static_cast<uint8_t>(opt.off_char)});
  const Machine& target = opt.pc98 ? machine_pc98 : machine_vga;
  const ImageLimits limits = {machine_max_width(target), machine_max_height(target)};
  if (opt.new_width > 0) {
    // Without --range the new font covers 0x20 to 0x7E, which makes 95 glyphs.
    const bool range = opt.sheet.range;
    const ConvNewFont job = {opt.out, opt.new_width, opt.new_height, range ? opt.sheet.first : 0x20u,
                             range ? opt.sheet.last : 0x7Eu, opt.baseline, opt.force != 0, limits};
    const ConvFontResult made = conv_font_new(job);
    return made.outcome == CONV_FONT_DONE ? 0 : conv_report(opt.out, made.error);
  }
  const ConvFontJob font_job = {opt.in,     opt.out,   opt.force != 0, opt.psf_version,     opt.width,
                                opt.height, limits,    opt.sheet,      opt.sheet_options, opt.cheader,
                                opt.cheader_options, opt.strike};
  // The font code looks at the pair of files first. CONV_FONT_NONE means it has nothing to do with
  // them, and the conversion of a single pattern below goes on.
  const ConvFontResult font = conv_font_run(font_job);
  switch (font.outcome) {
    case CONV_FONT_NONE: break;
    case CONV_FONT_DONE:
      // A notice goes to stderr but is no failure: the exit status stays 0.
      if (!font.notice.empty()) std::fprintf(stderr, "yarvo-convert: %s: %s\n", opt.out, font.notice.c_str());
      return 0;
    case CONV_FONT_FAILED: return conv_report(opt.in, font.error);
    case CONV_FONT_USAGE: return conv_usage_error(font.error.what);
  }
  // From here on no font is involved, so options that only a font job uses are refused rather than
  // silently ignored.
  if (opt.strike) return conv_usage_error("--strike embeds the bitmaps in a TrueType font that is written (OUT .ttf)");
  if (opt.psf_version) return conv_usage_error("--psf1 and --psf2 choose the version of a .psf that is written");
  // The range is tested by itself because --range does not set sheet_options.
  if (opt.sheet_options || opt.sheet.range)
    return conv_usage_error("--scale and --range choose what a sheet (OUT .png) shows");
  if (opt.cheader_options)
    return conv_usage_error("--layout, --progmem and --tight choose what a font's C header (OUT .h) holds");

  const ConvFormat* in_format = conv_format_of(opt.in);
  const ConvFormat* out_format = conv_format_of(opt.out);
  // A known format may still lack a reader or a writer, in which case that function pointer is
  // null; it is tested here before conv_read and conv_write call through it.
  if (!in_format || !in_format->read_bytes)
    return conv_usage_error(std::string(opt.in) + ": cannot read this kind of file (IN must end in " +
                            conv_format_list(false) + ")");
  if (!out_format || !out_format->write_bytes)
    return conv_usage_error(std::string(opt.out) + ": cannot write this kind of file (OUT must end in " +
                            conv_format_list(true) + ")");

  ConvError error;
  // Asked before IN is read, so that a refusal costs no work. The force flag goes to
  // conv_output_write again for the write itself.
  if (!conv_output_check(opt.out, opt.force, &error)) return conv_report(opt.out, error);

  Image img;
  if (!conv_read(*in_format, opt.in, limits, &img, &error)) return conv_report(opt.in, error);
  // img is both source and result of the fit. Testing the width alone is enough, as conv_size sets
  // both sides or neither.
  if (opt.width > 0 && !img_fit(img, opt.width, opt.height, &img, &error)) {
    // Adds the size asked for, as in " (--size 8x16)", so that the user sees which option the
    // complaint is about.
    error.what += " (--size " + std::to_string(opt.width) + "x" + std::to_string(opt.height) + ")";
    return conv_report(opt.in, error);
  }
  if (!conv_write(*out_format, opt, img, &error)) return conv_report(opt.out, error);
  return 0;
}
