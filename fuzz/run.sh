#!/bin/sh
# Builds the libFuzzer targets with clang-14 and runs each for about a minute
# (FUZZ_SECONDS overrides); any finding fails the run and leaves its input in build-fuzz/.
# The seeds in fuzz/corpus are only read: new inputs that reach new code go to
# build-fuzz/corpus/TARGET, and a maintainer curates what is worth keeping.
set -e
cd "$(dirname "$0")/.."
root=$(pwd)  # the configuration fuzzer works in a directory of its own: paths must be absolute
jobs=$(nproc 2>/dev/null || echo 2)
seconds=${FUZZ_SECONDS:-60}
CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -DYARVO_FUZZ=ON -DYARVO_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j "$jobs" --target fuzz_pattern_reader fuzz_config_parser fuzz_image fuzz_font_reader
for target in pattern_reader config_parser image font_reader; do
  echo "Fuzzing $target for $seconds s"
  mkdir -p "$root/build-fuzz/corpus/$target"
  "$root/build-fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$root/build-fuzz/fuzz_$target-" \
    "$root/build-fuzz/corpus/$target" "$root/fuzz/corpus/$target"
done
