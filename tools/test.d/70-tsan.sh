#!/usr/bin/env bash
# The reference counts of bramble_app and V8Helpers::CV8Handler, taken and
# dropped from many threads at once, under ThreadSanitizer (clang).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build/tsan
CC=clang CXX=clang++ cmake -S tests/tsan -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS="-fsanitize=thread" -DCMAKE_CXX_FLAGS="-fsanitize=thread" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
cmake --build "$build" --target ref_count_race_test
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  "$build/ref_count_race_test"
