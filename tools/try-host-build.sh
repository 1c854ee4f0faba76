#!/usr/bin/env bash
# Copyright (c) 2026 The bramble authors. All rights reserved.
# Use of this source code is governed by a BSD-style license that can be
# found in the LICENSE file.

# Tries the route of docs/building-for-hosts.md without a CEF download: lays
# out the stand-in as a CEF 108 binary distribution (CEF's folders and CMake
# of tests/host_build/cef_distribution, the stand-in's headers, a libcef.so
# built from the stand-in with no script engine, so nothing runs a page),
# then configures, builds and installs this repository against it with
# CEF_ROOT, as the guide's Linux commands do, and lists what was installed.
#   tools/try-host-build.sh [--work=DIR] [--prefix=DIR] [--distribution-only]
# --work     where the distribution and the builds go
#            (default build/try-host-build)
# --prefix   where the install goes (default WORK/prefix)
# --distribution-only  stop once WORK/cef_binary_stand-in is laid out
# A host tree can then name WORK/cef_binary_stand-in as its CEF_ROOT and the
# prefix in CMAKE_PREFIX_PATH.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
work=$root/build/try-host-build
prefix=
only_distribution=0
usage="usage: tools/try-host-build.sh [--work=DIR] [--prefix=DIR] [--distribution-only]"
for arg in "$@"; do
  case $arg in
    --work=?*) work=$(realpath -m "${arg#--work=}") ;;
    --prefix=?*) prefix=$(realpath -m "${arg#--prefix=}") ;;
    --distribution-only) only_distribution=1 ;;
    --help | -h) echo "$usage"; exit 0 ;;
    *) echo "unknown option $arg; $usage" >&2; exit 2 ;;
  esac
done
prefix=${prefix:-$work/prefix}
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-4}

# Runs "$@" with its output in log $1, shown only when it fails.
logged() { # <log> <command...>
  local log=$1
  shift
  "$@" >>"$log" 2>&1 || { cat "$log"; echo "failed: $*; log: $log" >&2; exit 1; }
}

dist=$work/cef_binary_stand-in
rm -rf "$dist" "$work/libcef" "$work/libcef.log"
mkdir -p "$work"
cp -r tests/host_build/cef_distribution "$dist"
cp -r cefsim/include "$dist/include"
echo '#define CEF_VERSION "108.4.13+stand-in"' >"$dist/include/cef_version.h"
mkdir -p "$dist/Release" "$dist/Resources"
echo pak >"$dist/Resources/resources.pak"
echo "building the stand-in as libcef.so (log: $work/libcef.log)"
logged "$work/libcef.log" cmake -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -S . -B "$work/libcef" -DCEFSIM_ENGINE=NONE -DBRAMBLE_TESTS=OFF \
  -DCMAKE_POSITION_INDEPENDENT_CODE=ON
logged "$work/libcef.log" cmake --build "$work/libcef" -j "$jobs" \
  --target cefsim
# Named libcef.so, as Chromium's build names it: the executables then
# record that name and the loader looks for it on their rpath.
logged "$work/libcef.log" g++ -shared -o "$dist/Release/libcef.so" \
  -Wl,-soname,libcef.so -Wl,--whole-archive \
  "$work/libcef/cefsim/libcefsim.a" "$work/libcef/cefsim/libcefsim_channel.a" \
  "$work/libcef/cefsim/libcefsim_common.a" -Wl,--no-whole-archive -pthread
echo "the stand-in as a CEF distribution: $dist"
[ $only_distribution -eq 1 ] && exit 0

# The guide's Linux commands, with the two paths they leave to the reader.
build=$work/cef
log=$work/install.log
rm -rf "$build" "$log"
echo "configuring, building and installing against it (log: $log)"
logged "$log" cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCEF_ROOT="$dist"
logged "$log" cmake --build "$build" -j "$jobs" --target bramble_subprocess
logged "$log" cmake --install "$build" --prefix "$prefix"
echo "installed in $prefix:"
(cd "$prefix" && find . -type f | sed 's#^\./#  #' | sort)
echo "a host finds it with -DCEF_ROOT=$dist -DCMAKE_PREFIX_PATH=$prefix"
