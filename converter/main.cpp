// yarvo-convert: converts a dot pattern between the editor's .VEK files and PBM, XBM and PNG
// images, and writes C headers. Reads IN whole, checks everything, and only then writes OUT
// (through a temporary file renamed into place). Exit status 0 done, 1 failed, 2 usage.
#include <cstdio>
#include <cstring>
#include <string>

#include "converter/formats.h"
#include "converter/output.h"
#include "file/pattern_file.h"
#include "platform/chars.h"
#include "platform/machine.h"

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
    "letter case:\n";

const char conv_usage_options[] =
    "\n"
    "  --on C     the character of a set dot in .VEK files (default *)\n"
    "  --off C    the character of a clear dot in .VEK files (default .)\n"
    "  --pc98     the limits of yarvo98: at most 121 x 91 dots (otherwise 121 x 101)\n"
    "  --plain    write PBM as plain text (P1) instead of raw bytes (P4)\n"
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
};

int conv_usage_error(const std::string& problem) {
  std::fprintf(stderr, "yarvo-convert: %s (yarvo-convert --help shows the usage)\n", problem.c_str());
  return CONV_USAGE;
}

int conv_fail(const char* path, const std::string& problem) {
  std::fprintf(stderr, "yarvo-convert: %s: %s\n", path, problem.c_str());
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
              std::string* error) {
  if (format.read_path) {
    if (conv_is_directory(path)) {
      *error = "cannot open (it is a directory)";
      return 0;
    }
    if (conv_is_special(path)) {
      *error = "cannot open (not a regular file)";
      return 0;
    }
    return format.read_path(path, limits, img, error);
  }
  std::string data;
  if (!conv_read_file(path, &data, error)) return 0;
  return format.read_bytes(data, limits, img, error);
}

int conv_write(const ConvFormat& format, const ConvOptions& opt, const Image& img, std::string* error) {
  const ConvWriteOptions wopt = {opt.out, opt.plain != 0};
  std::string bytes;
  return format.write_bytes(img, wopt, &bytes, error) && conv_output_write(opt.out, opt.force, bytes, error);
}

}  // namespace

int main(int argc, char** argv) {
  ConvOptions opt;
  int status = 0;
  if (conv_parse(argc, argv, &opt, &status) <= 0) return status;

  const ConvFormat* in_format = conv_format_of(opt.in);
  const ConvFormat* out_format = conv_format_of(opt.out);
  if (!in_format || !(in_format->read_bytes || in_format->read_path))
    return conv_usage_error(std::string(opt.in) + ": cannot read this kind of file (IN must end in " +
                            conv_format_list(false) + ")");
  if (!out_format || !out_format->write_bytes)
    return conv_usage_error(std::string(opt.out) + ": cannot write this kind of file (OUT must end in " +
                            conv_format_list(true) + ")");

  file_on_char = static_cast<uint8_t>(opt.on_char);
  file_off_char = static_cast<uint8_t>(opt.off_char);
  const Machine& target = opt.pc98 ? machine_pc98 : machine_vga;
  const ImageLimits limits = {machine_max_width(target), machine_max_height(target)};

  std::string problem;
  if (!conv_output_check(opt.out, opt.force, &problem)) return conv_fail(opt.out, problem);

  Image img;
  std::string error;
  if (!conv_read(*in_format, opt.in, limits, &img, &error)) return conv_fail(opt.in, error);
  if (!conv_write(*out_format, opt, img, &error)) return conv_fail(opt.out, error);
  return 0;
}
