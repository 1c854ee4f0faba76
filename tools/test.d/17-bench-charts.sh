#!/usr/bin/env bash
# Copyright (c) 2026 The bramble authors. All rights reserved.
# Use of this source code is governed by a BSD-style license that can be
# found in the LICENSE file.

# The benchmark charts from a small run of the benchmarks (the unit suite's
# build, a few cases, a few thousand events); the checks are
# tests/bench/charts_check.py.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build/release
run=$(mktemp -d)
trap 'rm -rf "$run"' EXIT

echo "a small benchmark run (a few seconds)"
"$build/bench/bramble_native_bench" \
  --benchmark_filter='^(product|least|peer|peer_parse)/(numbers|one_string)/' \
  --benchmark_min_time=0.01 \
  --benchmark_out="$run/native.json" --benchmark_out_format=json \
  >/dev/null 2>"$run/native.err" || { cat "$run/native.err"; exit 1; }
node --expose-gc bench/page/call_function_bench.js --quick \
  --json="$run/page.json" >/dev/null
"$build/bench/bramble_memory_bench" "$build/bramble_subprocess" \
  --warm-up=1000 --events=2000 --then=1000 --json="$run/memory.json" >/dev/null

/usr/bin/python3 tests/bench/charts_check.py "$run"
