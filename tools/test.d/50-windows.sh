#!/usr/bin/env bash
# Copyright (c) 2026 The bramble authors. All rights reserved.
# Use of this source code is governed by a BSD-style license that can be
# found in the LICENSE file.

# The 32-bit Windows executable: cross-built with mingw-w64, its file
# checked, and its behaviour under Wine; where this machine runs no 32-bit
# x86 Linux program (BRAMBLE_NO_I386=1 says so too), the behaviour on an
# x86_64 build of the same sources under 64-bit Wine. Last, a Wine that
# cannot start: its checks are reported as not run.
set -euo pipefail
cd "$(dirname "$0")/../.."

# Builds preset $1 into build/$1 with the exit code probe for triple $2;
# the build log is shown only when the build fails.
build_windows() {
  local preset=$1 triple=$2 build=build/$1
  cmake --preset "$preset" >/dev/null
  if ! cmake --build --preset "$preset" >"$build/build.log" 2>&1; then
    cat "$build/build.log"
    return 1
  fi
  # Reads the full 32-bit exit code that Wine's shell status cuts to 8 bits.
  local probe_src=tests/windows/exit_code_probe.cc
  local probe="$build/exit_code_probe.exe"
  if [ ! -f "$probe" ] || [ "$probe_src" -nt "$probe" ]; then
    "$triple-g++-posix" -std=c++17 -O2 -Wall -Wextra -Werror -municode \
      -static -o "$probe" "$probe_src"
  fi
}

# Said first, so that the log tells which case this run is in.
runtime=(--runtime i386)
if ! reason=$(python3 tests/windows/i386_runs.py); then
  runtime=(--runtime x86_64 --runtime-exe build/win64/bramble_subprocess.exe
           --runtime-probe build/win64/exit_code_probe.exe
           --no-i386-reason "${reason#*: }")
fi
echo "$reason"

build_windows win32 i686-w64-mingw32
[ "${runtime[1]}" = i386 ] || build_windows win64 x86_64-w64-mingw32

python3 tests/windows/check_windows_exe.py \
  --exe build/win32/bramble_subprocess.exe \
  --probe build/win32/exit_code_probe.exe --manifest app/bramble.manifest \
  "${runtime[@]}"

# A Wine that cannot start, as 32-bit Wine where the kernel refuses it: the
# prefix is the one failure, and the checks it holds back are not run,
# never failed.
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
printf '#!/bin/sh\necho "exec: wine: Exec format error" >&2\nexit 126\n' \
  >"$fake/wine"
chmod +x "$fake/wine"
status=0
PATH="$fake:$PATH" python3 tests/windows/check_windows_exe.py \
  --exe build/win32/bramble_subprocess.exe \
  --probe build/win32/exit_code_probe.exe --manifest app/bramble.manifest \
  >"$fake/out" 2>&1 || status=$?
if [ $status -ne 1 ] || [ "$(grep -c '^FAIL' "$fake/out")" -ne 1 ] ||
   ! grep -q '^FAIL  making the win32 Wine prefix: .*Exec format error' \
     "$fake/out" ||
   ! grep -q '^windows: [0-9]* passed, 1 failed, [1-9][0-9]* not run$' \
     "$fake/out"; then
  echo "with a Wine that cannot start: wanted one failure, the prefix, and" \
       "its checks not run; got exit $status:"
  cat "$fake/out"
  exit 1
fi
echo "with a Wine that cannot start: $(tail -1 "$fake/out")"
