// The converter's whole-font jobs at Unifont's scale: a .hex font of 1,000, 8,000 and 57,000 glyphs
// (as many as Unifont's plane 0) taken apart into a directory of patterns, put together again,
// shown on one sheet, and written as OpenType bitmaps and TrueType outlines. The font is made up
// (every glyph's dots differ), so that no package is needed; the directory goes to
// YARVO_BENCH_DIR, else /dev/shm where there is one, else TMPDIR.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "converter/font.h"
#include "converter/sfnt.h"
#include "converter/sheet.h"

namespace {

// count glyphs from U+0020, one in eight 8 dots wide, the rest 16.
std::string bench_hex(int count) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  uint32_t seed = 12345;
  for (int i = 0; i < count; i++) {
    out += font_hex(0x20 + i) + ":";
    for (int k = 0; k < (i % 8 == 0 ? 32 : 64); k++) {
      seed = seed * 1103515245 + 12345;
      out += digits[seed >> 28];
    }
    out += '\n';
  }
  return out;
}

std::string bench_dir() {
  const char* asked = std::getenv("YARVO_BENCH_DIR");
  const char* tmp = std::getenv("TMPDIR");
  const std::string base = asked && *asked ? asked
                           : std::filesystem::is_directory("/dev/shm") ? "/dev/shm"
                           : tmp && *tmp                               ? tmp
                                                                       : "/tmp";
  return base + "/yarvo_bench_font_" + std::to_string(getpid());
}

Font bench_font(int count) {
  Font f;
  ConvError error;
  if (!font_unihex_read(bench_hex(count), {121, 101}, &f, &error)) std::abort();
  return f;
}

void BM_hex_taken_apart(benchmark::State& state) {
  const std::string hex = bench_hex(static_cast<int>(state.range(0))), dir = bench_dir();
  for (auto _ : state) {
    Font f;
    ConvError error;
    if (!font_unihex_read(hex, {121, 101}, &f, &error) || !font_dir_write(dir, f, true, &error)) state.SkipWithError("failed");
  }
  std::filesystem::remove_all(dir);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_hex_taken_apart)->Arg(1000)->Arg(8000)->Arg(57000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_hex_put_together(benchmark::State& state) {
  const std::string dir = bench_dir();
  ConvError error;
  if (!font_dir_write(dir, bench_font(static_cast<int>(state.range(0))), true, &error)) std::abort();
  for (auto _ : state) {
    Font f;
    std::string hex;
    if (!font_dir_read(dir, {121, 101}, 0, 0, &f, &error) || !font_unihex_write(f, &hex, &error))
      state.SkipWithError("failed");
    benchmark::DoNotOptimize(hex);
  }
  std::filesystem::remove_all(dir);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_hex_put_together)->Arg(1000)->Arg(8000)->Arg(57000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_hex_sheet(benchmark::State& state) {
  const std::string hex = bench_hex(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Font f;
    std::string png;
    ConvError error;
    if (!font_unihex_read(hex, {121, 101}, &f, &error) || !sheet_write(f, SheetChoice(), &png, &error))
      state.SkipWithError("failed");
    benchmark::DoNotOptimize(png);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_hex_sheet)->Arg(1000)->Arg(8000)->Arg(57000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The font written as OpenType bitmaps, and as TrueType outlines with and without the strike: the
// files made in memory, as the converter makes them before it writes them.
void BM_otb_written(benchmark::State& state) {
  const Font f = bench_font(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::string otb;
    ConvError error;
    if (!font_otb_write(f, &otb, &error)) state.SkipWithError("failed");
    benchmark::DoNotOptimize(otb);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_otb_written)->Arg(1000)->Arg(8000)->Arg(57000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_ttf_written(benchmark::State& state) {
  const Font f = bench_font(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::string ttf;
    ConvError error;
    if (!font_ttf_write(f, state.range(1) != 0, &ttf, &error)) state.SkipWithError("failed");
    benchmark::DoNotOptimize(ttf);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ttf_written)
    ->ArgsProduct({{1000, 8000, 57000}, {0, 1}})
    ->ArgNames({"glyphs", "strike"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
