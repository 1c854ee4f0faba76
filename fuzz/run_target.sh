#!/usr/bin/env bash
# Copyright (c) 2026 The bramble authors. All rights reserved.
# Use of this source code is governed by a BSD-style license that can be
# found in the LICENSE file.

# Runs one fuzz target for a bounded time from its committed seeds.
#   fuzz/run_target.sh <target> <seconds> <work dir> [extra libFuzzer flags]
# New inputs go to <work dir>/corpus (the seeds in fuzz/corpus stay as they
# are), findings to <work dir>/findings, libFuzzer's log to <work dir>/log.
# Exits non-zero on any finding: a crash, a failed check, a sanitizer
# report, a leak, a timeout (a hang: inputs are bounded) or running out of
# memory. A slow-unit file (an input past libFuzzer's -report_slow_units,
# 10 s) is printed and kept but is no finding: the generator makes inputs
# at the bounds that take seconds under the sanitizers, tens on a loaded
# machine; a hang still fails, as a timeout.
set -euo pipefail
cd "$(dirname "$0")/.."
target=$1
seconds=$2
work=$3
shift 3
binary=build/fuzz/fuzz/fuzz_$target
mkdir -p "$work/corpus" "$work/findings"
# Timeout: an input at the bounds (a 64 MiB string, an array of 2^20
# holes) takes seconds under the sanitizers, tens of seconds on a loaded
# machine; a hang takes forever.
# Leaks: the per-input check of libFuzzer costs a full scan per input (the
# engine's heap grows on every run); the targets check the stand-in's live
# objects after every input instead, and LeakSanitizer still runs at the
# end.
"$binary" "$work/corpus" "fuzz/corpus/$target" \
  -max_total_time="$seconds" -timeout=120 -rss_limit_mb=2048 \
  -detect_leaks=0 -print_final_stats=1 \
  -artifact_prefix="$work/findings/" "$@" >"$work/log" 2>&1 || status=$?
status=${status:-0}
grep -E '^(#[0-9]+ +DONE|stat::)' "$work/log" | head -8 || true
slow=$(find "$work/findings" -type f -name 'slow-unit-*' | wc -l)
findings=$(find "$work/findings" -type f ! -name 'slow-unit-*' | wc -l)
if [ "$slow" -ne 0 ]; then
  slowest=$(grep -Eo 'Slowest unit: [0-9]+ s' "$work/log" | tail -1 || true)
  echo "fuzz_$target: $slow slow input(s), not a finding" \
       "(${slowest:-slowest unknown}; a hang is a timeout):"
  find "$work/findings" -type f -name 'slow-unit-*' -printf '  %p, %s bytes\n'
fi
if [ "$status" -ne 0 ] || [ "$findings" -ne 0 ]; then
  echo "fuzz_$target: FINDING (exit $status, $findings file(s) in $work/findings)"
  grep -E -A30 'FAILED:|ERROR:|runtime error' "$work/log" | head -60 || true
  exit 1
fi
echo "fuzz_$target: clean"
