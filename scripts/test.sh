#!/usr/bin/env bash
# Builds everything from nothing and runs every test: a normal tree, a tree under
# AddressSanitizer and UndefinedBehaviorSanitizer, the engine and studies tests under
# ThreadSanitizer, then each fuzz target for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc)

bash scripts/install-deps.sh

echo "== format (clang-format 14)"
bash scripts/check-format.sh

echo "== build (release with debug info)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs")

echo "== build (address and undefined-behaviour sanitizers)"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLIMNOVA_SANITIZE=ON -DLIMNOVA_BENCH=OFF
cmake --build build-asan -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build-asan && ctest --output-on-failure -j "$jobs")

echo "== build (thread sanitizer: the Qt-free engine and studies with their tests)"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLIMNOVA_TSAN=ON -DLIMNOVA_BENCH=OFF
cmake --build build-tsan -j "$jobs" --target engine_tests studies_tests case_study
# The threaded batch on the small cases only; the mid-size case runs in the other trees.
(cd build-tsan && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure -j "$jobs" \
  -R '^(engine|studies)_tests\.' -E 'mid_')

echo "== fuzz"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLIMNOVA_FUZZ=ON \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang
cmake --build build-fuzz -j "$jobs"
seconds=${LIMNOVA_FUZZ_SECONDS:-60}
for target in build-fuzz/fuzz/*_fuzz; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  work=$(mktemp -d)
  seeds="$root/fuzz/corpus/${name%_fuzz}"
  # Inputs may grow well past the seeds: a case file to 64 KB, a workbook to 256 KB.
  case "$name" in
    sheets_*|worksheet_*) max_len=262144 ;;
    *) max_len=65536 ;;
  esac
  echo "-- $name for ${seconds}s"
  "$target" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    "$work" ${seeds:+$( [ -d "$seeds" ] && echo "$seeds")} 2>&1 | tail -n 12
  rm -rf "$work"
done
echo "all builds and tests passed"
