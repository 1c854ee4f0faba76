#!/usr/bin/env bash
# Copyright (c) 2026 The bramble authors. All rights reserved.
# Use of this source code is governed by a BSD-style license that can be
# found in the LICENSE file.

# The reference counts of bramble_app and V8Helpers::CV8Handler, taken and
# dropped from many threads at once, under ThreadSanitizer (clang). A project
# of its own, with its own presets (tests/tsan/CMakePresets.json).
set -euo pipefail
cd "$(dirname "$0")/../../tests/tsan"
cmake --preset tsan >/dev/null
cmake --build --preset tsan
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  ../../build/tsan/ref_count_race_test
