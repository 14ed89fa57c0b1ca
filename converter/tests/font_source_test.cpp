// Fonts true to their source: the characters of an X font's charset named by their Unicode code
// points, every code point of a console font kept through BDF, and a BDF put back with the
// properties, metrics and boxes it had, on Debian's fonts, checked by bdf2psf and FontForge.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "converter/font.h"
#include "converter/tests/convert_fixture.h"
#include "converter/tests/test_image.h"

namespace {

using namespace std::literals;

constexpr ImageLimits kVga = {121, 101};
const std::string kMisc = "/usr/share/fonts/X11/misc/";

// An X font as BDF text, as pcf2bdf gives it; empty (and the test failed) when it cannot be had.
std::string x_font(const std::string& name) {
  const std::string pcf = kMisc + name + ".pcf.gz";
  if (!fs::exists(pcf) || !have_tool("pcf2bdf")) {
    ADD_FAILURE() << pcf << " or pcf2bdf is missing (scripts/deps.sh test installs them)";
    return "";
  }
  return output_of("pcf2bdf '" + pcf + "'");
}

// The text without its empty lines, which pcf2bdf puts between glyphs.
std::string without_empty_lines(const std::string& text) {
  std::string out;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    end = end == std::string::npos ? text.size() : end + 1;
    if (end - at > 1) out += text.substr(at, end - at);
    at = end;
  }
  return out;
}

Font read_bdf(const std::string& bdf) {
  Font f;
  ConvError error;
  EXPECT_EQ(font_bdf_read(bdf, kVga, &f, &error), 1) << error;
  return f;
}

const FontGlyph* glyph_encoded(const Font& f, const std::string& encoding) {
  for (const FontGlyph& g : f.glyphs)
    if (g.bdf_encoding == encoding) return &g;
  return nullptr;
}

// The font as a directory of patterns holds it: the facts written and read, the dots as they were.
Font through_facts(const Font& f) {
  FontFacts facts;
  std::string error;
  EXPECT_EQ(font_facts_read(font_facts_write(font_facts_of(f)), &facts, &error, &conv_facts_format), 1) << error;
  Font back = font_of_facts(std::move(facts));
  EXPECT_EQ(back.glyphs.size(), f.glyphs.size());
  for (size_t i = 0; i < back.glyphs.size() && i < f.glyphs.size(); i++) back.glyphs[i].img = f.glyphs[i].img;
  return back;
}

TEST(convert_charsets, x_fonts_name_their_glyphs_by_the_characters_of_their_charset) {
  const struct {
    const char* font;
    const char* encoding;
    const char* name;  // the glyph's STARTCHAR
    uint32_t code;
  } cases[] = {
      {"ter-u16n_koi8-r", "193", "afii10065", 0x430},  // Cyrillic a
      {"6x13-ISO8859-7", "225", "alpha", 0x3B1},
      {"ter-u16n_cp1251", "224", "afii10065", 0x430},
      {"7x14-JISX0201.1976-0", "177", "uniFF71", 0xFF71},  // halfwidth katakana a
      {"7x14-JISX0201.1976-0", "92", "yen", 0xA5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.font + " "s + c.encoding);
    const Font f = read_bdf(x_font(c.font));
    const FontGlyph* g = glyph_encoded(f, c.encoding);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->bdf_name, c.name);
    EXPECT_EQ(g->codes, std::vector<uint32_t>{c.code});
    EXPECT_EQ(font_dir_names(f)[g - f.glyphs.data()], font_hex(c.code));
    EXPECT_NE(font_facts_write(font_facts_of(f)).find("\nglyph " + font_hex(c.code) + " U+" + font_hex(c.code) + " bdf " + c.name + "|" +
                                       c.encoding + "|"),
              std::string::npos);
    // The PSF's table gives the glyph the same code point.
    std::string psf;
    ConvError error;
    ASSERT_EQ(font_psf_write(f, 0, &psf, &error), 1) << error;
    Font back;
    ASSERT_EQ(font_psf_read(psf, kVga, &back, &error), 1) << error;
    const FontGlyph& same = back.glyphs[g - f.glyphs.data()];
    EXPECT_EQ(same.codes, g->codes);
    EXPECT_EQ(same.img.dots, g->img.dots);
  }
}

TEST(convert_charsets, a_charset_without_a_table_keeps_its_codes_and_says_so) {
  const Font f = read_bdf(x_font("olcursor"));
  EXPECT_TRUE(f.own_codes);
  const std::string facts = font_facts_write(font_facts_of(f));
  EXPECT_NE(facts.find("\ncharset SunOLcursor-1 own-codes\n"), std::string::npos);
  const FontGlyph* g = glyph_encoded(f, "2");
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->bdf_name, "move");
  EXPECT_EQ(font_dir_names(f)[g - f.glyphs.data()], "0002");
  EXPECT_NE(facts.find("\nglyph 0002 C+0002 bdf move|2|"), std::string::npos);
  std::string psf;
  ConvError error;
  EXPECT_EQ(font_psf_write(f, 0, &psf, &error), 0);
  EXPECT_EQ(error.what, "its codes are SunOLcursor-1's own, with no Unicode table known for them, and a PSF's table holds Unicode");
  // The facts keep it so.
  EXPECT_TRUE(through_facts(f).own_codes);
}

// A KOI8-R font of three glyphs: the first with a box wider than its dots, the second with none.
const char kKoi8Bdf[] =
    "STARTFONT 2.1\nFONT -misc-tiny-medium-r-normal--4-40-75-75-c-40-koi8-r\nSIZE 4 75 75\n"
    "FONTBOUNDINGBOX 4 4 0 -1\nSTARTPROPERTIES 2\nCHARSET_REGISTRY \"KOI8\"\nCHARSET_ENCODING \"R\"\n"
    "ENDPROPERTIES\nCHARS 2\n"
    "STARTCHAR a\nENCODING 193\nSWIDTH 723 0\nDWIDTH 3 0\nBBX 4 4 0 -1\nBITMAP\n00\n60\n60\n00\nENDCHAR\n"
    "STARTCHAR space\nENCODING 32\nSWIDTH 723 0\nDWIDTH 3 0\nBBX 0 0 0 0\nBITMAP\nENDCHAR\nENDFONT\n";

TEST(convert_charsets, a_bdf_comes_back_with_its_boxes_and_an_edited_glyph_with_the_tight_one) {
  Font f = read_bdf(kKoi8Bdf);
  EXPECT_EQ(f.charset, "KOI8-R");
  EXPECT_EQ(font_dir_names(f)[0], "0430");
  std::string bdf;
  ConvError error;
  ASSERT_EQ(font_bdf_write(through_facts(f), &bdf, &error), 1) << error;
  EXPECT_EQ(bdf, kKoi8Bdf);
  // A font of glyphs all above their baseline (superscripts) keeps it below the cell.
  const std::string high =
      "STARTFONT 2.1\nFONT high\nSIZE 2 75 75\nFONTBOUNDINGBOX 2 2 0 3\nSTARTPROPERTIES 0\nENDPROPERTIES\nCHARS 1\n"
      "STARTCHAR two\nENCODING 178\nSWIDTH 960 0\nDWIDTH 3 0\nBBX 1 2 1 3\nBITMAP\n80\n80\nENDCHAR\nENDFONT\n";
  ASSERT_EQ(font_bdf_write(through_facts(read_bdf(high)), &bdf, &error), 1) << error;
  EXPECT_EQ(bdf, high);

  // An edited glyph gets the tight box of its dots, one without dots an empty box; a glyph added
  // by its code point gets the code of its character in the charset.
  img_set(&f.glyphs[0].img, 3, 0, 1);
  img_set(&f.glyphs[0].img, 1, 1, 0);
  f.glyphs.push_back(FontGlyph{});
  FontGlyph& added = f.glyphs.back();
  added.codes = {0x431};
  added.has_code = true;
  img_init(&added.img, 4, 4);
  img_set(&added.img, 0, 3, 1);
  ASSERT_EQ(font_bdf_write(through_facts(f), &bdf, &error), 1) << error;
  EXPECT_NE(bdf.find("STARTCHAR a\nENCODING 193\nSWIDTH 723 0\nDWIDTH 3 0\nBBX 3 3 1 0\nBITMAP\n20\n40\nC0\nENDCHAR\n"),
            std::string::npos) << bdf;
  EXPECT_NE(bdf.find("STARTCHAR uni0431\nENCODING 194\n"), std::string::npos) << bdf;
  EXPECT_NE(bdf.find("BBX 1 1 0 -1\nBITMAP\n80\nENDCHAR\n"), std::string::npos) << bdf;
  const Font back = read_bdf(bdf);
  for (size_t i = 0; i < f.glyphs.size(); i++) EXPECT_EQ(back.glyphs[i].img.dots, f.glyphs[i].img.dots) << i;

  // A character the charset does not have cannot be written in it.
  added.codes = {0x41F0};
  EXPECT_EQ(font_bdf_write(f, &bdf, &error), 0);
  EXPECT_EQ(error.what, "U+41F0 has no code in the font's charset, KOI8-R");
}

TEST(convert_fonts_kept, every_console_font_goes_through_bdf_and_back_byte_for_byte) {
  std::vector<std::string> differ;
  int count = 0;
  for (const auto& e : fs::directory_iterator("/usr/share/consolefonts")) {
    const std::string name = e.path().filename();
    if (name.find(".psf") == std::string::npos) continue;
    std::string psf = read_file(e.path()), bdf, again;
    ConvError error;
    ASSERT_EQ(font_gunzip(&psf, 64 << 20, &error), 1) << name << ": " << error;
    Font f, back;
    ASSERT_EQ(font_psf_read(psf, kVga, &f, &error), 1) << name << ": " << error;
    ASSERT_EQ(font_bdf_write(f, &bdf, &error), 1) << name << ": " << error;
    ASSERT_EQ(font_bdf_read(bdf, kVga, &back, &error), 1) << name << ": " << error;
    ASSERT_EQ(font_psf_write(back, 0, &again, &error), 1) << name << ": " << error;
    if (again != psf) differ.push_back(name);
    count++;
  }
  EXPECT_GT(count, 400) << "install console-setup-linux (scripts/deps.sh test installs it)";
  EXPECT_EQ(differ, std::vector<std::string>{});
}

// What of a BDF must come back when it is put back unchanged.
void expect_same_bdf(const Font& a, const Font& b) {
  EXPECT_EQ(b.bdf_header, a.bdf_header);
  EXPECT_EQ(b.bdf_properties, a.bdf_properties);
  EXPECT_EQ(b.width, a.width);
  EXPECT_EQ(b.height, a.height);
  EXPECT_EQ(b.ascent, a.ascent);
  EXPECT_EQ(b.bdf_xoff, a.bdf_xoff);
  ASSERT_EQ(b.glyphs.size(), a.glyphs.size());
  size_t differ = 0;
  for (size_t i = 0; i < a.glyphs.size(); i++) {
    const FontGlyph &x = a.glyphs[i], &y = b.glyphs[i];
    differ += x.bdf_name != y.bdf_name || x.bdf_encoding != y.bdf_encoding || x.bdf_swidth != y.bdf_swidth ||
              x.bdf_dwidth != y.bdf_dwidth || x.bdf_bbx != y.bdf_bbx || x.img.dots != y.img.dots || x.codes != y.codes;
  }
  EXPECT_EQ(differ, 0u);
}

TEST(convert_fonts_kept, x_fonts_come_back_from_their_facts_with_properties_metrics_and_boxes) {
  // A fixed sample of Debian's X fonts with every charset and kind of box there is among them:
  // misc-fixed at one size (6x13) and Terminus at one (ter-u16n) in each of their charsets, the
  // other fonts of xfonts-base but the largest CJK ones (k14 stands for them), and Unifont.
  std::vector<std::string> names = {"unifont", "7x14-JISX0201.1976-0"};
  for (const auto& e : fs::directory_iterator(kMisc)) {
    const std::string name = e.path().filename();
    const bool named = !std::isdigit(static_cast<unsigned char>(name[0])) && !name.starts_with("ter-") &&
                       !name.starts_with("unifont") && e.file_size() < 250000;
    if (name.ends_with(".pcf.gz") && (named || name.starts_with("6x13") || name.starts_with("ter-u16n_")))
      names.push_back(name.substr(0, name.size() - 7));
  }
  EXPECT_GT(names.size(), 90u) << "install xfonts-base, xfonts-terminus and xfonts-unifont";
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::string in = x_font(name);
    Font f;
    std::string out;
    ConvError error;
    if (!font_bdf_read(in, kVga, &f, &error)) {
      EXPECT_NE(error.what.find("larger than the largest pattern"), std::string::npos) << error;
      continue;
    }
    ASSERT_EQ(font_bdf_write(through_facts(f), &out, &error), 1) << error;
    expect_same_bdf(f, read_bdf(out));
    if (HasFailure()) return;
  }
}

class convert_kept : public convert_program {};

TEST_F(convert_kept, x_fonts_taken_apart_and_put_back_are_the_fonts_they_were) {
  // A charset that is mapped, one that is not, boxes left of the origin, and boxes wider than the dots.
  for (const char* name : {"6x13-ISO8859-7", "olcursor", "cu-arabic12", "ter-u16n_koi8-r"}) {
    SCOPED_TRACE(name);
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    put("in.bdf", x_font(name));
    ASSERT_EQ(run({"in.bdf", "d/"}).status, 0);
    RunResult r = run({"d/", "back.bdf"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(file("back.bdf"), without_empty_lines(file("in.bdf")));
  }
  // The Cyrillic a of the KOI8-R font is U+0430 in its directory and in the PSF made of it.
  EXPECT_TRUE(fs::exists(dir_ / "d" / "0430.VEK"));
  EXPECT_NE(file("d/FONT.TXT").find("\ncharset KOI8-R\n"), std::string::npos);
  ASSERT_EQ(run({"d/", "k.psf"}).status, 0);
  Font psf;
  ConvError error;
  ASSERT_EQ(font_psf_read(file("k.psf"), kVga, &psf, &error), 1) << error;
  const Font koi = read_bdf(file("in.bdf"));
  const size_t a = glyph_encoded(koi, "193") - koi.glyphs.data();
  EXPECT_EQ(psf.glyphs[a].codes, std::vector<uint32_t>{0x430});
  EXPECT_EQ(psf.glyphs[a].img.dots, koi.glyphs[a].img.dots);
}

TEST_F(convert_kept, bdf2psf_makes_the_same_psf_of_yarvos_bdf_as_of_the_original) {
  if (!have_tool("bdf2psf")) return (void)(ADD_FAILURE() << "install bdf2psf");
  std::string symbols;
  for (uint32_t c = 0x20; c < 0x7F; c++) symbols += "U+" + font_hex(c) + "\n";
  for (uint32_t c = 0x410; c < 0x450; c++) symbols += "U+" + font_hex(c) + "\n";
  put("chars.set", symbols);
  put("none.equivalents", "");
  for (const char* name : {"ter-u16n_unicode", "6x13", "ter-u16b_unicode", "10x20"}) {
    SCOPED_TRACE(name);
    const std::string in = x_font(name);
    std::string out;
    ConvError error;
    ASSERT_EQ(font_bdf_write(through_facts(read_bdf(in)), &out, &error), 1) << error;
    put("in.bdf", in);
    put("yarvo.bdf", out);
    const std::string cmd = "cd '" + dir_.string() + "' && bdf2psf --fb in.bdf none.equivalents chars.set 256 in.psf" +
                            " && bdf2psf --fb yarvo.bdf none.equivalents chars.set 256 yarvo.psf";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(file("yarvo.psf"), file("in.psf"));
  }
}

// FontForge's warnings on opening a BDF, with the file's name taken out.
std::string fontforge_warnings(const fs::path& bdf) {
  const std::string cmd = "fontforge -quiet -lang=py -c 'import fontforge; fontforge.open(\"" + bdf.string() +
                          "\")' 2>&1 >/dev/null | grep -v -e '^Copyright' -e '^ ' -e '^PythonUI_Init' "
                          "-e '^copyUIMethodsToBaseTable' -e '^Program root' | sed 's|" + bdf.string() + "|FILE|g'; true";
  return output_of(cmd);
}

TEST_F(convert_kept, fontforge_opens_yarvos_bdf_without_a_warning_of_its_own) {
  if (!have_tool("fontforge")) GTEST_SKIP() << "fontforge is missing (Debian's fontforge-nox)";
  // A console font, whose sizes Yarvo writes, opens without any.
  ASSERT_EQ(run({"/usr/share/consolefonts/Lat15-Fixed16.psf.gz", "lat.bdf"}).status, 0);
  EXPECT_EQ(fontforge_warnings(dir_ / "lat.bdf"), "");
  // An X font put back warns of nothing its original does not.
  put("in.bdf", x_font("ter-u16n_koi8-r"));
  ASSERT_EQ(run({"in.bdf", "d/"}).status, 0);
  ASSERT_EQ(run({"d/", "back.bdf"}).status, 0);
  EXPECT_EQ(fontforge_warnings(dir_ / "back.bdf"), fontforge_warnings(dir_ / "in.bdf"));
}

}  // namespace
