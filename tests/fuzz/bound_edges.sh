#!/usr/bin/env bash
# Copyright (c) 2026 The bramble authors. All rights reserved.
# Use of this source code is governed by a BSD-style license that can be
# found in the LICENSE file.

# The fuzz model keeps its own copy of the bounds (fuzz/model_bounds.h) so
# that a bound moved in message/bounds.h alone is caught. This builds the
# value conversion's harness (fuzz_value_conversion_replay) in a tree of its
# own, build/bound-edges, with a patched copy of message/bounds.h ahead of
# the real one on the include path, moves each bound one step either way in
# that copy only, and expects the seeds at the edges (fuzz/edge_seeds/) to
# fail the harness's check each time. Unpatched they must pass.
set -euo pipefail
cd "$(dirname "$0")/../.."
tree=build/bound-edges
seeds=fuzz/edge_seeds/value_conversion
# Relative to the tree, where the compiler runs: any checkout path works.
patched=patched
copy=$tree/$patched/message/bounds.h
mkdir -p "$tree/$patched/message"
# The copy is always there, so that the build's dependencies name it and
# every change to it rebuilds what includes it.
unpatched() {
  cmp -s message/bounds.h "$copy" || cp message/bounds.h "$copy"
}
unpatched
if [ ! -f "$tree/build.ninja" ]; then
  cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_CXX_FLAGS=-iquote $patched" >/dev/null
fi
build() {
  cmake --build "$tree" --target fuzz_value_conversion_replay -j4 >/dev/null
}
replay() {
  "$tree/fuzz/fuzz_value_conversion_replay" "$@" 2>&1
}

echo "the real bounds: every seed at the edges passes"
build
replay "$seeds" | tail -1

# Each bound, the seeds that put an event on either side of it.
cases=(
  "kMaxArrayDepth depth-"
  "kMaxEventElements elements-"
  "kMaxEventBytes bytes- name-bytes-"
  "kElementSlotBytes slot-"
)
status=0
for entry in "${cases[@]}"; do
  read -r bound prefixes <<<"$entry"
  files=()
  for prefix in $prefixes; do
    files+=("$seeds/$prefix"*)
  done
  for step in "- 1" "+ 1"; do
    # The header's own figure, moved by one: no figure is copied here.
    perl -pe "s/^(inline constexpr [\\w: ]+ \\b$bound = )([^;]+);/\$1(\$2) $step;/" \
      message/bounds.h >"$copy"
    if ! grep -q "$bound = (.*) $step;" "$copy"; then
      echo "$bound: not found in message/bounds.h"
      status=1
      continue
    fi
    build
    if output=$(replay "${files[@]}"); then
      echo "$bound $step in message/bounds.h only: NOT caught"
      echo "$output" | tail -5
      status=1
    elif finding=$(echo "$output" | grep -m1 '^FAILED: '); then
      echo "$bound $step in message/bounds.h only: caught (${finding:0:120})"
    else
      echo "$bound $step: the replay failed without a finding"
      echo "$output" | tail -20
      status=1
    fi
  done
done
unpatched
exit $status
