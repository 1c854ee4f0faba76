#!/usr/bin/env bash
# Copyright (c) 2026 The bramble authors. All rights reserved.
# Use of this source code is governed by a BSD-style license that can be
# found in the LICENSE file.

# Before and after of a product change: builds the native benchmarks twice
# from the committed tree, once with the product's folders (app, v8helpers,
# script) as they were at <rev>, and runs the two builds in turn.
#   tools/bench-compare.sh <rev> [rounds] [after-rev]
# (after-rev, HEAD by default: the product's folders as at that revision on
# the "after" side, for changes that are not the latest commit).
# Prints two markdown tables: the conversion alone (values that cost nothing
# to read, the steadier figure) and the whole path through the engine.
set -euo pipefail
cd "$(dirname "$0")/.."
rev=${1:?usage: tools/bench-compare.sh <rev> [rounds] [after-rev]}
rounds=${2:-5}
after_rev=${3:-HEAD}
work=build/bench/compare

bash tools/install-deps.sh >/dev/null
rm -rf "$work"
for side in before after; do
  mkdir -p "$work/$side-src"
  git archive HEAD | tar -x -C "$work/$side-src"
  # The native benchmarks need neither the host nor its tests.
  rm -rf "$work/$side-src/host"
done
for folder in app v8helpers script; do
  rm -rf "${work:?}/before-src/$folder" "${work:?}/after-src/$folder"
done
git archive "$rev" app v8helpers script | tar -x -C "$work/before-src"
git archive "$after_rev" app v8helpers script | tar -x -C "$work/after-src"

for side in before after; do
  # V8 is unpacked beside this tree's build, not in the archived copies.
  cmake -S "$work/$side-src" -B "$work/$side-build" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DV8_ROOT="$PWD/build/deps/libnode/usr" \
    >/dev/null
  cmake --build "$work/$side-build" --target bramble_native_bench >/dev/null
done

before="$work/before-build/bench/bramble_native_bench"
after="$work/after-build/bench/bramble_native_bench"
echo "Product at $rev against $(git rev-parse --short "$after_rev")."
echo
echo "Conversion alone (engine-free values):"
echo
python3 bench/report/ab_compare.py "$before" "$after" --rounds "$rounds" \
  --path conversion --min-time 0.1
echo
echo "Whole path from the script call, through the stand-in's engine:"
echo
python3 bench/report/ab_compare.py "$before" "$after" --rounds "$rounds" \
  --path product --min-time 0.1
