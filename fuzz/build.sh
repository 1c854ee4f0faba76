#!/usr/bin/env bash
# Copyright (c) 2026 The bramble authors. All rights reserved.
# Use of this source code is governed by a BSD-style license that can be
# found in the LICENSE file.

# Builds the fuzz targets into build/fuzz (clang, libFuzzer, ASan, UBSan):
# the product and the stand-in carry the sanitizers and the coverage
# instrumentation too. Prints the directory that holds the targets and
# their list, targets.txt (one name a line, fuzz_<name> the executable).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset fuzz >/dev/null
# Only the fuzz targets and what they link: the tests are built elsewhere.
cmake --build --preset fuzz >&2
echo build/fuzz/fuzz
