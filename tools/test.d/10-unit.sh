#!/usr/bin/env bash
# Native build, and the GoogleTest suites that start no process: the
# stand-in's, the host kit's, the product's over the stand-in in this
# process, and the demo program's options.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --preset release >/dev/null
cmake --build --preset release
ctest --preset release -L unit -j "$(nproc)"
