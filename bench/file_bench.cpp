// Reading and writing the largest pattern file of the machine, on a real file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "editor/pattern.h"
#include "file/pattern_file.h"
#include "dos/dos.h"

namespace {

std::string bench_file() {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir && *dir ? dir : "/tmp") + "/yarvo_bench_largest.vek";
}

Pattern largest;

void fill_largest_pattern() {
  largest.size = pat_max_size;
  for (int y = 0; y < pat_height_of(largest.size); ++y)
    for (int x = 0; x < pat_width_of(largest.size); ++x) pat_put_in(&largest, x, y, ((x * 7 + y * 3) % 5) == 0);
}

void BM_write_largest_pattern_file(benchmark::State& state) {
  fill_largest_pattern();
  std::string name = bench_file();
  for (auto _ : state) {
    DosFile* f = dos_open_write(name.c_str());
    benchmark::DoNotOptimize(file_write_pattern(f, "LARGEST.VEK", largest));
    dos_close(f);
  }
}
BENCHMARK(BM_write_largest_pattern_file);

void BM_read_largest_pattern_file(benchmark::State& state) {
  fill_largest_pattern();
  std::string name = bench_file();
  DosFile* out = dos_open_write(name.c_str());
  file_write_pattern(out, "LARGEST.VEK", largest);
  dos_close(out);
  for (auto _ : state) {
    DosFile* f = dos_open_read(name.c_str());
    static Pattern read;
    benchmark::DoNotOptimize(file_read_pattern(f, pat_max_size, &read));
    dos_close(f);
  }
  std::remove(name.c_str());
}
BENCHMARK(BM_read_largest_pattern_file);

}  // namespace
