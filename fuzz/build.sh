#!/usr/bin/env bash
# Builds the fuzz targets into build/fuzz (clang, libFuzzer, ASan, UBSan):
# the product and the stand-in carry the sanitizers and the coverage
# instrumentation too. Prints the directory that holds the targets.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRAMBLE_SANITIZE=ON -DBRAMBLE_FUZZ=ON \
  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link \
  -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
# Only the fuzz targets and what they link: the tests are built elsewhere.
cmake --build "$build" --target fuzz_value_conversion fuzz_page_script >&2
echo "$build/fuzz"
