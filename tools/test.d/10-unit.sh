#!/usr/bin/env bash
# Native build and the GoogleTest suites over the CEF stand-in.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release
ctest --test-dir build/release --output-on-failure -j "$(nproc)"
