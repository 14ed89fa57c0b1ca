// Writing a font taken apart: a new directory of 1k, 8k and 57k pattern files (about Unifont's
// count) of a 16 x 16 glyph each, as the converter writes it, durable once at the end.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/safe_write.h"

namespace {

std::vector<SafeDirFile> font_files(int count) {
  std::vector<SafeDirFile> files;
  for (int i = 0; i < count; i++) {
    char name[16];
    std::snprintf(name, sizeof name, "%04X.VEK", i);
    std::string text = std::string("{ ") + name + "  16 X 16 }\r\n{0000000000111111}\r\n";
    for (int row = 0; row < 16; row++) {
      for (int x = 0; x < 16; x++) text += (x * 7 + row * 3 + i) % 5 == 0 ? '*' : '.';
      text += "\r\n";
    }
    files.push_back({name, text});
  }
  files.push_back({"FONT.TXT", "cell 16 16\n"});
  return files;
}

void BM_write_font_directory(benchmark::State& state) {
  const std::vector<SafeDirFile> files = font_files(static_cast<int>(state.range(0)));
  const char* tmp = std::getenv("TMPDIR");
  const std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/yarvo_bench_font";
  std::filesystem::remove_all(dir);
  for (auto _ : state) {
    std::string culprit;
    if (safe_write_dir(dir.c_str(), files, false, nullptr, &culprit) != SAFE_DONE) state.SkipWithError("not written");
    state.PauseTiming();
    std::filesystem::remove_all(dir);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(files.size()));
}
BENCHMARK(BM_write_font_directory)->Arg(1000)->Arg(8000)->Arg(57000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
