// Fonts refused for what they hold, and inputs that hold more than they show: a gzip font in many
// members, one that inflates past the limit, a PNG of many compressed text chunks or of a chunk
// that claims more than the file holds. Every member is read as zcat reads them, a font past the
// limit is refused naming it, and no such input of under 2 MB makes the converter take more than
// 64 MB (its peak resident size, measured as a child process). A table of refused inputs given with -f over existing files compares every file's
// bytes, mode, owner and links before and after.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "converter/font.h"
#include "converter/tests/convert_fixture.h"
#include "support/faults.h"

namespace {

using namespace std::literals;

// data as one gzip member.
std::string gzip_member(const std::string& data, int level = 6) {
  z_stream z = {};
  EXPECT_EQ(deflateInit2(&z, level, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY), Z_OK);
  std::string out(deflateBound(&z, data.size()) + 32, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// A .hex line of code point code, its dots made from it.
// size bytes of c as one gzip member, made a piece at a time.
std::string gzip_run(size_t size, char c) {
  z_stream z = {};
  EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY), Z_OK);
  const std::string piece(1 << 20, c);
  std::string out, buf(1 << 16, '\0');
  for (size_t done = 0;;) {
    const size_t n = std::min(piece.size(), size - done);
    done += n;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
    z.avail_in = static_cast<uInt>(n);
    const int flush = done == size ? Z_FINISH : Z_NO_FLUSH;
    int status;
    do {
      z.next_out = reinterpret_cast<Bytef*>(buf.data());
      z.avail_out = static_cast<uInt>(buf.size());
      status = deflate(&z, flush);
      out.append(buf.data(), buf.size() - z.avail_out);
    } while (z.avail_out == 0);
    if (status == Z_STREAM_END) break;
  }
  deflateEnd(&z);
  return out;
}

std::string hex_line(uint32_t code) {
  std::string line = font_hex(code) + ":";
  for (int i = 0; i < 32; i++) line += "0123456789ABCDEF"[(code * 7 + i) % 16];
  return line + "\n";
}

std::string hex_font(uint32_t first, uint32_t count) {
  std::string s;
  for (uint32_t c = first; c < first + count; c++) s += hex_line(c);
  return s;
}

// A PSF2 font of count 8 x 16 glyphs without a Unicode table.
std::string psf_font(uint32_t count) {
  std::string s;
  for (uint32_t v : {0x864ab572u, 0u, 32u, 0u, count, 16u, 16u, 8u})
    for (int i = 0; i < 4; i++) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  for (uint32_t i = 0; i < count * 16; i++) s += static_cast<char>((i * 37) & 0xFF);
  return s;
}

TEST(font_gzip, every_member_is_read_as_zcat_reads_them) {
  const std::string a = hex_font(0x20, 16), b = hex_font(0x40, 16), psf = psf_font(32);
  std::string many = gzip_member(hex_line(0x41));
  for (int i = 0; i < 60000; i++) many += gzip_member("");
  struct Case {
    const char* name;
    std::string gz, whole;
  } cases[] = {
      {"two fonts joined", gzip_member(a) + gzip_member(b), a + b},
      {"a PSF cut in the middle of its glyphs", gzip_member(psf.substr(0, 300)) + gzip_member(psf.substr(300)), psf},
      {"60000 empty members after the first", many, hex_line(0x41)},
      {"a tape's zeros after the last member", gzip_member(a) + std::string(512, '\0'), a},
      {"one member", gzip_member(a), a},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string data = c.gz;
    ConvError error;
    EXPECT_EQ(font_gunzip(&data, 16 << 20, &error), 1) << error.what;
    EXPECT_TRUE(data == c.whole) << data.size() << " bytes, not " << c.whole.size();
  }
}

TEST(font_gzip, a_bad_member_or_one_past_the_limit_is_refused) {
  const std::string a = hex_font(0x20, 16);
  std::string cut = gzip_member(a);
  cut.resize(cut.size() - 9);
  std::string flipped = gzip_member(a);
  flipped[flipped.size() - 6] ^= 1;  // the second member's sum no longer fits its data
  struct Case {
    const char* name;
    std::string gz;
    size_t max;
    const char* said;
  } cases[] = {
      {"a second member cut short", gzip_member(a) + cut, 1 << 20, "bad gzip data"},
      {"a second member's sum wrong", gzip_member(a) + flipped, 1 << 20, "bad gzip data"},
      {"the members together past the limit", gzip_member(std::string(600 << 10, 'x')) +
                                                  gzip_member(std::string(600 << 10, 'x')),
       1 << 20, "more than 1 MB when inflated, the most a font may be"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string data = c.gz;
    ConvError error;
    EXPECT_EQ(font_gunzip(&data, c.max, &error), 0);
    EXPECT_EQ(error.what, c.said);
    EXPECT_EQ(data, c.gz);
  }
}

class input_limits : public convert_program {};

TEST_F(input_limits, the_program_takes_every_member_and_names_the_limit) {
  put("both.hex.gz", gzip_member(hex_font(0x20, 16)) + gzip_member(hex_font(0x40, 16)));
  put("both.psf.gz", gzip_member(psf_font(32).substr(0, 200)) + gzip_member(psf_font(32).substr(200)));
  put("bomb.hex.gz", gzip_run(40 << 20, '0'));
  RunResult r = run({"both.hex.gz", "hex/"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::exists(dir_ / "hex/0020.VEK") && fs::exists(dir_ / "hex/004F.VEK"));
  r = run({"both.psf.gz", "psf/"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::exists(dir_ / "psf/001F.VEK"));
  r = run({"bomb.hex.gz", "bomb/"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "yarvo-convert: bomb.hex.gz: more than 16 MB when inflated, the most a font may be\n");
  EXPECT_FALSE(fs::exists(dir_ / "bomb"));
}

// A PNG chunk of the type and data.
std::string png_chunk(const std::string& type, const std::string& data) {
  std::string out;
  for (int i = 3; i >= 0; i--) out += static_cast<char>(data.size() >> (8 * i) & 0xFF);
  const std::string body = type + data;
  out += body;
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
  for (int i = 3; i >= 0; i--) out += static_cast<char>(crc >> (8 * i) & 0xFF);
  return out;
}

// An 8 x 8 grey PNG of white with count text chunks of the type, each 4 MiB of text inflated,
// before the picture data or after it.
std::string png_of_texts(const std::string& type, const std::string& keyword, int count, bool after) {
  std::string deflated(16 << 10, '\0');
  uLongf size = deflated.size();
  const std::string text(4 << 20, 'A');
  compress2(reinterpret_cast<Bytef*>(deflated.data()), &size, reinterpret_cast<const Bytef*>(text.data()), text.size(),
            9);
  deflated.resize(size);
  const std::string head = type == "iTXt" ? keyword + "\0\1\0\0\0"s : keyword + "\0\0"s;
  std::string texts;
  for (int i = 0; i < count; i++) texts += png_chunk(type, head + deflated);
  std::string rows;
  for (int y = 0; y < 8; y++) rows += "\0"s + std::string(8, '\xFF');
  std::string idat(256, '\0');
  size = idat.size();
  compress2(reinterpret_cast<Bytef*>(idat.data()), &size, reinterpret_cast<const Bytef*>(rows.data()), rows.size(), 9);
  idat.resize(size);
  const std::string ihdr = "\0\0\0\x08\0\0\0\x08\x08\0\0\0\0"s;
  return "\x89PNG\r\n\x1A\n"s + png_chunk("IHDR", ihdr) + (after ? "" : texts) + png_chunk("IDAT", idat) +
         (after ? texts : "") + png_chunk("IEND", "");
}

// The converter run on args in dir: its exit status, standard error and peak resident size in KiB.
struct Measured {
  int status = -1;
  std::string err;
  long peak_kib = 0;
};

Measured run_measured(const fs::path& dir, const std::vector<std::string>& args) {
  const std::string err_path = (dir / "said.txt").string();
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    const int null = open("/dev/null", O_RDWR), err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(null, 0), dup2(null, 1), dup2(err, 2);
    std::vector<char*> argv = {const_cast<char*>(YARVO_CONVERT)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(YARVO_CONVERT, argv.data());
    _exit(127);
  }
  Measured m;
  int status = 0;
  struct rusage usage = {};
  if (pid > 0 && wait4(pid, &status, 0, &usage) == pid) {
    m.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    m.peak_kib = usage.ru_maxrss;
  }
  m.err = read_file(err_path);
  return m;
}

TEST_F(input_limits, no_input_under_2_mb_takes_more_than_64_mb) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers' own memory hides the program's";
#endif
  std::string members = gzip_member(hex_font(0x20, 1));
  for (int i = 0; i < 60000; i++) members += gzip_member("");
  const std::string full = gzip_member(hex_font(0, 65536), 9);  // the most glyphs a font holds
  const struct Input {
    const char* name;
    std::string bytes;
  } inputs[] = {
      {"texts.png", png_of_texts("zTXt", "Comment", 400, false)},
      {"texts-after.png", png_of_texts("zTXt", "Comment", 400, true)},
      {"itxt.png", png_of_texts("iTXt", "Comment", 400, true)},
      {"layouts.png", png_of_texts("zTXt", "yarvo-sheet", 400, false)},
      {"bomb.hex.gz", gzip_run(256 << 20, '0')},
      {"bomb.bdf.gz", gzip_run(256 << 20, '\n')},
      {"members.hex.gz", members},
      {"full.hex.gz", full},
      // A text chunk that claims 256 MB in a file of a hundred bytes.
      {"claims.png", png_of_texts("zTXt", "Comment", 0, false).substr(0, 33) + "\x10\0\0\x03iTXtComment\0\0\0\0\0"s +
                         png_chunk("IEND", "")},
  };
  struct Row {
    const char* in;
    const char* out;
    int status;
    const char* said;
  } rows[] = {
      {"texts.png", "x.pbm", 0, ""},
      {"texts.png", "sheet/", 1, "yarvo-convert: texts.png: not a sheet of glyphs (it has no \"yarvo-sheet\" layout chunk)\n"},
      {"texts-after.png", "x.pbm", 0, ""},
      {"itxt.png", "x.pbm", 0, ""},
      {"layouts.png", "sheet/", 1, "yarvo-convert: layouts.png: its \"yarvo-sheet\" text chunks hold more than 4 MB\n"},
      {"bomb.hex.gz", "d/", 1, "yarvo-convert: bomb.hex.gz: more than 16 MB when inflated, the most a font may be\n"},
      {"bomb.bdf.gz", "d/", 1, "yarvo-convert: bomb.bdf.gz: more than 16 MB when inflated, the most a font may be\n"},
      {"members.hex.gz", "x.bdf", 0, ""},
      {"full.hex.gz", "x.psf", 0, ""},
      {"claims.png", "x.pbm", 1, "yarvo-convert: claims.png: bad image header: read beyond end of data\n"},
  };
  for (const Input& in : inputs) {
    ASSERT_LT(in.bytes.size(), 2u << 20) << in.name;
    put(in.name, in.bytes);
  }
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.in) + " " + row.out);
    fs::remove_all(dir_ / row.out);
    const Measured m = run_measured(dir_, {row.in, row.out});
    EXPECT_EQ(m.status, row.status);
    EXPECT_EQ(m.err, row.said);
    EXPECT_GT(m.peak_kib, 0);
    EXPECT_LT(m.peak_kib, 64 * 1024);
  }
}

// Each refused with -f over an old font file (hard-linked, of its own mode) or a glyph directory:
// the message, and every file of the work directory as it was.
TEST_F(input_limits, a_refused_font_leaves_every_file_as_it_was) {
  const std::string a = hex_font(0x41, 4);
  put("tiny.hex", a);
  ASSERT_EQ(run({"tiny.hex", "glyphs/"}).status, 0);
  ASSERT_EQ(run({"tiny.hex", "sheet.png"}).status, 0);
  put("old.bdf", "an old font\n");
  chmod((dir_ / "old.bdf").c_str(), 0640);
  ASSERT_EQ(link((dir_ / "old.bdf").c_str(), (dir_ / "also.bdf").c_str()), 0);
  std::string cut = gzip_member(a);
  cut.resize(cut.size() - 5);
  put("cut.hex.gz", gzip_member(a) + cut);
  put("bomb.psf.gz", gzip_run(64 << 20, '\0'));
  fs::create_directory(dir_ / "structure");
  put("structure/FONT.TXT", "format bdf\ncell 8 16\nproperty ENDFONT\nglyph 0041 U+0041\n");
  put("structure/0041.VEK", file("glyphs/0041.VEK"));
  put("two.bdf", "STARTFONT 2.1\nFONTBOUNDINGBOX 2 1 0 0\nSTARTCHAR a\nENCODING 233\nENCODING 12354\nBBX 2 1 0 0\n"
                 "BITMAP\n80\nENDCHAR\nENDFONT\n");
  put("bad.hex", a.substr(0, 37) + "\r\n0042:00\r\n");
  std::string layouts = png_of_texts("zTXt", "yarvo-sheet", 2, false);
  put("layouts.png", layouts);
  const struct {
    const char* name;
    std::vector<std::string> args;
    const char* said;
  } rows[] = {
      {"a gzip font past the limit", {"-f", "bomb.psf.gz", "glyphs/"},
       "yarvo-convert: bomb.psf.gz: more than 16 MB when inflated, the most a font may be\n"},
      {"a second gzip member cut short", {"-f", "cut.hex.gz", "old.bdf"}, "yarvo-convert: cut.hex.gz: bad gzip data\n"},
      {"a keyword of the BDF's structure in FONT.TXT", {"-f", "structure", "old.bdf"},
       "yarvo-convert: structure/FONT.TXT: line 3: a keyword the BDF writer writes itself in a property line\n"},
      {"a BDF glyph with two ENCODINGs", {"-f", "two.bdf", "glyphs/"}, "yarvo-convert: two.bdf: line 5: a second ENCODING in a glyph\n"},
      {"a bad .hex line after one ended by CR LF", {"-f", "bad.hex", "old.bdf"},
       "yarvo-convert: bad.hex: line 2: a glyph of 2 hex digits (32 or 64 are a glyph)\n"},
      {"a sheet whose layout chunks hold too much", {"-f", "layouts.png", "glyphs/"},
       "yarvo-convert: layouts.png: its \"yarvo-sheet\" text chunks hold more than 4 MB\n"},
  };
  auto everything = [&] {
    std::vector<std::pair<std::string, FileFacts>> seen;
    for (const std::string& name : listing()) seen.emplace_back(name, file_facts((dir_ / name).string()));
    return seen;
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto before = everything();
    const RunResult r = run(row.args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, row.said);
    const auto after = everything();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); i++) {
      EXPECT_EQ(after[i].first, before[i].first);
      EXPECT_EQ(facts_differ(before[i].second, after[i].second, true), "") << before[i].first;
      EXPECT_TRUE(after[i].second.bytes == before[i].second.bytes) << before[i].first;
    }
  }
}

}  // namespace
