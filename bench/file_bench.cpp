// Reading and writing the largest pattern file of the machine, on a real file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "editor/pattern.h"
#include "pattern/pattern_file.h"
#include "base/read_file.h"

namespace {

// An unset or empty TMPDIR falls back to /tmp. The name is fixed, so both benchmarks work on the
// same file.
std::string bench_file() {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir && *dir ? dir : "/tmp") + "/yarvo_bench_largest.vek";
}

Pattern largest;

// Sets one dot in five, as diagonals: row 0 has x = 0, 5, 10, row 1 has x = 1, 6, 11.
void fill_largest_pattern() {
  largest.size = pat_max_size;
  for (int y = 0; y < pat_height_of(largest.size); ++y)
    for (int x = 0; x < pat_width_of(largest.size); ++x) pat_put_in(&largest, x, y, ((x * 7 + y * 3) % 5) == 0);
}

// The text is built again on each call, so the write timing covers formatting as well as the file
// calls; "wb" empties the previous round's file first.
void write_largest(const std::string& name) {
  const std::string bytes = file_pattern_text("LARGEST.VEK", largest, PATTERN_CHARS_DEFAULT);
  FILE* f = std::fopen(name.c_str(), "wb");
  if (!f) return;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

void BM_write_largest_pattern_file(benchmark::State& state) {
  fill_largest_pattern();
  std::string name = bench_file();
  for (auto _ : state) write_largest(name);
}
BENCHMARK(BM_write_largest_pattern_file);

void BM_read_largest_pattern_file(benchmark::State& state) {
  fill_largest_pattern();
  std::string name = bench_file();
  // Written before the timed loop, so reading needs no earlier run of the write benchmark.
  write_largest(name);
  for (auto _ : state) {
    std::string bytes;
    whole_read(name.c_str(), 1 << 20, &bytes);
    static Pattern read;
    // Keeps the compiler from dropping a parse whose result is otherwise unused.
    benchmark::DoNotOptimize(file_read_pattern(bytes, pat_max_size, PATTERN_CHARS_DEFAULT, &read));
  }
  std::remove(name.c_str());
}
BENCHMARK(BM_read_largest_pattern_file);

}  // namespace
