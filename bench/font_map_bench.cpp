// The font map on fonts of 1k, 8k and 57k glyphs of 16 x 16 dots (Unifont's cell and count): its
// opening (the layout and the first page read from the glyph files and drawn), a page drawn after
// PgDn (read and drawn), and a page drawn again, all through the machine's emulated video hardware.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "display/gr.h"
#include "editor/pattern.h"
#include "file/file_menu.h"
#include "file/font_map.h"
#include "pattern/font_facts.h"
#include "pattern/pattern_file.h"

namespace {

namespace fs = std::filesystem;

// A font directory of count glyphs, each with dots of its own, opened at its first glyph.
void open_font(long count) {
  static bool started = false;
  if (!started) {
    pat_alloc();
    gr_init();
    started = true;
  }
  const std::string dir = (fs::temp_directory_path() / ("yarvo-map-bench-" + std::to_string(getpid()) + "-" +
                                                        std::to_string(count))).string();
  if (!fs::exists(dir + "/FONT.TXT")) {
    fs::create_directories(dir);
    std::string facts = "format hex\ncell 16 16\n";
    static Pattern glyph;
    glyph.size = {2, 2};
    for (long i = 0; i < count; ++i) {
      const std::string name = font_hex(static_cast<uint32_t>(i));
      facts += "glyph " + name + " U+" + name + "\n";
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) pat_put_in(&glyph, x, y, ((x + 1) * (y + 3) + i) % 7 < 3);
      const std::string text = file_pattern_text((name + ".VEK").c_str(), glyph, file_state.dot_chars);
      if (FILE* f = std::fopen((dir + "/" + name + ".VEK").c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
      }
    }
    if (FILE* f = std::fopen((dir + "/FONT.TXT").c_str(), "wb")) {
      std::fwrite(facts.data(), 1, facts.size(), f);
      std::fclose(f);
    }
  }
  file_load_named((dir + "/0000.VEK").c_str());
}

void remove_fonts() {
  for (const auto& e : fs::directory_iterator(fs::temp_directory_path()))
    if (e.path().filename().string().rfind("yarvo-map-bench-" + std::to_string(getpid()) + "-", 0) == 0)
      fs::remove_all(e.path());
}

void BM_font_map_open(benchmark::State& state) {
  open_font(state.range(0));
  for (auto _ : state) {
    file_font_map_open();
    file_font_map_close();
  }
}
BENCHMARK(BM_font_map_open)->Arg(1000)->Arg(8000)->Arg(57086)->Unit(benchmark::kMillisecond);

// PgDn from the first page: the next page's glyphs read from their files and drawn.
void BM_font_map_page(benchmark::State& state) {
  open_font(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    file_font_map_open();
    state.ResumeTiming();
    file_font_map_page(1);
  }
  file_font_map_close();
}
BENCHMARK(BM_font_map_page)->Arg(1000)->Arg(8000)->Arg(57086)->Unit(benchmark::kMillisecond);

// The same page drawn again once its glyphs are read: PgDn and PgUp through the first pages.
void BM_font_map_page_read_before(benchmark::State& state) {
  open_font(state.range(0));
  file_font_map_open();
  file_font_map_page(1);
  long pages = 1;
  for (auto _ : state) {
    pages = -pages;
    file_font_map_page(pages);
  }
  file_font_map_close();
}
BENCHMARK(BM_font_map_page_read_before)->Arg(1000)->Arg(8000)->Arg(57086)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  remove_fonts();
  return 0;
}
