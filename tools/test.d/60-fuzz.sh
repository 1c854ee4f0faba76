#!/usr/bin/env bash
# Copyright (c) 2026 The bramble authors. All rights reserved.
# Use of this source code is governed by a BSD-style license that can be
# found in the LICENSE file.

# The fuzz targets under ASan and UBSan, each for a bounded time from the
# committed seeds; any finding fails the suite, a slow input does not
# (fuzz/run_target.sh). A longer run: tools/fuzz.sh <seconds>.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${BRAMBLE_FUZZ_SECONDS:-30}
echo "building the fuzz targets in build/fuzz (clang, ASan, UBSan;" \
     "about a minute on two cores the first time)"
targets=$(bash fuzz/build.sh)
work=$(mktemp -d /tmp/bramble-fuzz-XXXXXX)
status=0
mapfile -t names <"$targets/targets.txt"
for target in "${names[@]}"; do
  echo "fuzz_$target: $seconds s from the committed seeds"
  bash fuzz/run_target.sh "$target" "$seconds" "$work/$target" || status=1
done
if [ $status -ne 0 ]; then
  echo "findings and logs kept in $work"
elif [ -n "$(find "$work" -path '*/findings/slow-unit-*' -print -quit)" ]; then
  echo "slow inputs and logs kept in $work"
else
  rm -rf "$work"
fi
exit $status
