#!/usr/bin/env bash
# Runs one fuzz target for a bounded time from its committed seeds.
#   fuzz/run_target.sh <target> <seconds> <work dir> [extra libFuzzer flags]
# New inputs go to <work dir>/corpus (the seeds in fuzz/corpus stay as they
# are), findings to <work dir>/findings, libFuzzer's log to <work dir>/log.
# Exits non-zero on any finding: a crash, a failed check, a sanitizer
# report, a leak, a timeout (a hang: inputs are bounded) or running out of
# memory.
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
findings=$(find "$work/findings" -type f | wc -l)
if [ "$status" -ne 0 ] || [ "$findings" -ne 0 ]; then
  echo "fuzz_$target: FINDING (exit $status, $findings file(s) in $work/findings)"
  grep -E -A30 'FAILED:|ERROR:|runtime error' "$work/log" | head -60 || true
  exit 1
fi
echo "fuzz_$target: clean"
