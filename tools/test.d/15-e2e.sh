#!/usr/bin/env bash
# The GoogleTest suite that starts the real executable as its own process,
# as a render process under the stand-in's host side and as CEF's other
# subprocesses; built by 10-unit.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --build --preset release
ctest --preset release -L e2e -j "$(nproc)"
