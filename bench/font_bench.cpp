// The converter's whole-font jobs at Unifont's scale: a .hex font of 1,000, 8,000 and 57,000 glyphs
// (as many as Unifont's plane 0) taken apart into a directory of patterns, put together again,
// shown on one sheet, and written as OpenType bitmaps and TrueType outlines. The font is made up
// (every glyph's dots differ), so that no package is needed; the directory goes to
// YARVO_BENCH_DIR, else /dev/shm where there is one, else TMPDIR. The whole program's peak memory
// is measured on the same fonts.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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

// As the converter takes a font apart: each glyph written as it is read.
void BM_hex_taken_apart(benchmark::State& state) {
  const std::string hex = bench_hex(static_cast<int>(state.range(0))), dir = bench_dir();
  for (auto _ : state) {
    Font f;
    ConvError error;
    FontDirStream* stream = font_dir_begin(dir, true);
    FontSink sink = font_dir_sink(stream);
    f.sink = &sink;
    const bool read = font_unihex_read(hex, {121, 101}, &f, &error);
    if (!font_dir_end(stream, f, read, &error) || !read) state.SkipWithError("failed");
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

// The peak resident memory of the whole program (yarvo-convert) on a .hex font of the glyph count:
// taken apart into a directory, and one block of 256 glyphs shown on a sheet (--range). A process
// starts with the resident memory of the one it was forked from, so the program is started by a
// fresh copy of this one (--peak-of), small, which reports the peak of its child alone.
int bench_peak_of(char** argv) {
  const pid_t pid = fork();
  if (pid == 0) {
    execv(argv[0], argv);
    _exit(127);
  }
  int status = 0;
  rusage usage = {};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return 1;
  std::printf("%ld\n", usage.ru_maxrss);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

// The peak in KiB of YARVO_CONVERT with args, or -1 when it failed.
long bench_program_peak_kb(const std::vector<std::string>& args) {
  std::vector<std::string> all = {"/proc/self/exe", "--peak-of", YARVO_CONVERT};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  int out[2];
  if (pipe(out) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    close(out[0]);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(out[1]);
  char text[64] = {};
  const ssize_t n = read(out[0], text, sizeof text - 1);
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (pid < 0 || n <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::atol(text);
}

void bench_program_peak(benchmark::State& state, bool sheet) {
  const std::string work = bench_dir(), hex = work + "/font.hex";
  std::filesystem::create_directories(work);
  if (FILE* f = std::fopen(hex.c_str(), "w")) {
    const std::string text = bench_hex(static_cast<int>(state.range(0)));
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  // The block the sheet shows: the font's last 256 code points.
  const std::string last = font_hex(static_cast<uint32_t>(0x20 + state.range(0) - 1));
  const std::string first = font_hex(static_cast<uint32_t>(0x20 + state.range(0) - 256));
  long peak_kb = 0;
  for (auto _ : state) {
    std::filesystem::remove_all(work + "/dir");
    std::filesystem::remove(work + "/block.png");
    const long kb = sheet ? bench_program_peak_kb({"--range", "U+" + first + "-U+" + last, hex, work + "/block.png"})
                          : bench_program_peak_kb({hex, work + "/dir/"});
    if (kb < 0) state.SkipWithError("yarvo-convert failed");
    peak_kb = std::max(peak_kb, kb);
  }
  std::filesystem::remove_all(work);
  state.counters["peak_RSS_MiB"] = static_cast<double>(peak_kb) / 1024;
}

void BM_program_taken_apart(benchmark::State& state) { bench_program_peak(state, false); }
BENCHMARK(BM_program_taken_apart)->Arg(1000)->Arg(8000)->Arg(57000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_program_block_sheet(benchmark::State& state) { bench_program_peak(state, true); }
BENCHMARK(BM_program_block_sheet)->Arg(1000)->Arg(8000)->Arg(57000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 && std::string(argv[1]) == "--peak-of") return bench_peak_of(argv + 2);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
