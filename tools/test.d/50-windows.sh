#!/usr/bin/env bash
# Copyright (c) 2026 The bramble authors. All rights reserved.
# Use of this source code is governed by a BSD-style license that can be
# found in the LICENSE file.

# The 32-bit Windows executable: cross-built with mingw-w64 and checked
# under Wine.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build/win32

cmake --preset win32 >/dev/null
# The build log is shown only when the build fails.
if ! cmake --build --preset win32 >"$build/build.log" 2>&1; then
  cat "$build/build.log"
  exit 1
fi

# Reads the full 32-bit exit code that Wine's shell status cuts to 8 bits.
probe_src=tests/windows/exit_code_probe.cc
probe="$build/exit_code_probe.exe"
if [ ! -f "$probe" ] || [ "$probe_src" -nt "$probe" ]; then
  i686-w64-mingw32-g++-posix -std=c++17 -O2 -Wall -Wextra -Werror -municode \
    -static -o "$probe" "$probe_src"
fi

python3 tests/windows/check_windows_exe.py \
  --exe "$build/bramble_subprocess.exe" \
  --probe "$probe" --manifest app/bramble.manifest
