#!/usr/bin/env bash
# Copyright (c) 2026 The bramble authors. All rights reserved.
# Use of this source code is governed by a BSD-style license that can be
# found in the LICENSE file.

# A longer fuzz run of every target; records its figures (executions,
# coverage, findings) in fuzz/fuzz-run.json and the fuzzing section of
# bench/results.md.
#   tools/fuzz.sh <seconds per target> [jobs] [--update-seeds]
# jobs > 1 runs libFuzzer's fork mode with that many workers.
# --update-seeds merges what the run found into the committed seeds
# (fuzz/corpus/<target>), keeping only inputs that add coverage.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:?usage: tools/fuzz.sh <seconds per target> [jobs] [--update-seeds]}
jobs=1
update_seeds=0
for arg in "${@:2}"; do
  case "$arg" in
    --update-seeds) update_seeds=1 ;;
    *) jobs=$arg ;;
  esac
done

bash tools/install-deps.sh
echo "building the fuzz targets in build/fuzz (about a minute on two cores the first time)"
targets=$(bash fuzz/build.sh)
run=build/fuzz/run-$(date +%Y%m%d-%H%M%S)
mkdir -p "$run"
extra=()
[ "$jobs" -gt 1 ] && extra=(-fork="$jobs" -ignore_crashes=0)

status=0
mapfile -t names <"$targets/targets.txt"
for target in "${names[@]}"; do
  echo "=== fuzz_$target: $seconds s, $jobs job(s), until $(date -d "+$seconds seconds" +%H:%M:%S)"
  bash fuzz/run_target.sh "$target" "$seconds" "$run/$target" "${extra[@]}" ||
    status=1
  if [ $update_seeds -eq 1 ]; then
    merged="$run/$target/merged"
    mkdir -p "$merged"
    build/fuzz/fuzz/fuzz_"$target" -merge=1 -handle_usr1=0 -handle_usr2=0 \
      -detect_leaks=0 "$merged" "fuzz/corpus/$target" "$run/$target/corpus" \
      >"$run/$target/merge.log" 2>&1
    rm -rf "fuzz/corpus/$target"
    mv "$merged" "fuzz/corpus/$target"
    echo "seeds of $target: $(ls "fuzz/corpus/$target" | wc -l) inputs"
  fi
done

python3 fuzz/record_run.py "$run" "$seconds" "$jobs" "$targets/targets.txt"
python3 bench/report/make_results.py --update-fuzz
exit $status
