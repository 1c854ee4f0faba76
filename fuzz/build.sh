#!/usr/bin/env bash
# Builds the fuzz targets into build/fuzz (clang, libFuzzer, ASan, UBSan):
# the product and the stand-in carry the sanitizers and the coverage
# instrumentation too. Prints the directory that holds the targets.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset fuzz >/dev/null
# Only the fuzz targets and what they link: the tests are built elsewhere.
cmake --build --preset fuzz >&2
echo build/fuzz/fuzz
