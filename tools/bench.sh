#!/usr/bin/env bash
# Copyright (c) 2026 The bramble authors. All rights reserved.
# Use of this source code is governed by a BSD-style license that can be
# found in the LICENSE file.

# Runs every benchmark and writes the figures, with the machine they ran on,
# to bench/results.md and its charts to bench/charts/ (docs/benchmarks.md
# explains them).
#   tools/bench.sh           full run (about 15 minutes), rewrites bench/results.md
#   tools/bench.sh --quick   short smoke run, writes build/bench/results-quick.md
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

quick=0
[ "${1:-}" = "--quick" ] && quick=1

bash tools/install-deps.sh

build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target bramble_native_bench bramble_memory_bench \
  bramble_whole_path_bench bramble_hostile_bench bramble_page_reader_bench \
  bramble_json_reader_bench \
  bramble_requests_bench bramble_subprocess

run="$build/run-$(date +%Y%m%d-%H%M%S)"
mkdir -p "$run"

python3 - "$run/machine.json" <<'EOF'
import json, os, platform, subprocess, sys, datetime

def sh(cmd):
    try:
        return subprocess.run(cmd, shell=True, capture_output=True,
                              text=True).stdout.strip()
    except OSError:
        return ""

def v8_version():
    """The stand-in's engine: V8's own version and the libnode it came in."""
    header = "build/deps/libnode/usr/include/node/v8-version.h"
    parts = {}
    for line in open(header):
        words = line.split()
        if len(words) == 3 and words[0] == "#define":
            parts[words[1]] = words[2]
    version = ".".join(parts.get(f"V8_{k}", "?") for k in
                       ("MAJOR_VERSION", "MINOR_VERSION", "BUILD_NUMBER",
                        "PATCH_LEVEL"))
    package = " ".join(sh("cat build/deps/libnode/VERSION").split()[:2])
    return f"V8 {version}, from Debian's {package}"

cpu = sh("lscpu | sed -n 's/^Model name: *//p' | head -1")
mem_kb = int(sh("awk '/MemTotal/ {print $2}' /proc/meminfo") or 0)
dirty = " (with uncommitted changes)" if sh("git status --porcelain -- app v8helpers script cefsim bench") else ""
machine = {
    "date": datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC"),
    "commit": sh("git rev-parse --short HEAD") + dirty,
    "cpu": f"{cpu}, {os.cpu_count()} logical CPUs",
    "memory": f"{mem_kb / 1048576:.1f} GiB",
    "system": f"{sh('. /etc/os-release; echo $PRETTY_NAME')}, Linux {platform.release()}",
    "compiler": sh("c++ --version | head -1"),
    "build": "CMake Release (-O3), CEF stand-in",
    "engine": v8_version(),
    "node": sh("node --version"),
    "load average at start": sh("cut -d' ' -f1-3 /proc/loadavg"),
}
json.dump(machine, open(sys.argv[1], "w"), indent=2)
EOF

native_args=(--benchmark_repetitions=5 --benchmark_min_time=0.25
             --benchmark_enable_random_interleaving=true
             --benchmark_report_aggregates_only=true)
page_args=()
if [ $quick -eq 1 ]; then
  native_args=(--benchmark_min_time=0.05)
  page_args=(--quick)
fi

echo "=== native path (Google Benchmark)"
"$build/bench/bramble_native_bench" "${native_args[@]}" \
  --benchmark_out="$run/native.json" --benchmark_out_format=json

echo "=== page reader (stand-in browser, UI thread)"
"$build/bench/bramble_page_reader_bench" "${native_args[@]}" \
  --benchmark_out="$run/page_reader.json" --benchmark_out_format=json

echo "=== JSON reader (stand-in's CefParseJSON, hostile texts)"
"$build/bench/bramble_json_reader_bench" \
  --benchmark_out="$run/json_reader.json" --benchmark_out_format=json

echo "=== whole path, both ways (real executable)"
whole_args=()
[ $quick -eq 1 ] && whole_args=(--quick)
"$build/bench/bramble_whole_path_bench" "$build/bramble_subprocess" \
  "${whole_args[@]}" --json="$run/whole_path.json" ||
  echo "the whole-path run stopped early; its figures show where"

echo "=== requests and answers (real executable, host kit's router)"
requests_args=()
[ $quick -eq 1 ] && requests_args=(--quick)
"$build/bench/bramble_requests_bench" "$build/bramble_subprocess" \
  "${requests_args[@]}" --json="$run/requests.json" >/dev/null ||
  echo "the requests run failed; its figures show where"

echo "=== page side (node)"
node --expose-gc bench/page/call_function_bench.js "${page_args[@]}" \
  --json="$run/page.json"

echo "=== the answer script's shape (node)"
node bench/page/answer_shape_bench.js "${page_args[@]}" \
  --json="$run/answer_shape.json"

echo "=== memory (real executable)"
# Measured from a start after the engine's heap has grown to its working
# size; bench/memory-notes.md gives the figures from an early start too.
memory_args=(--warm-up=100000 --then=100000)
[ $quick -eq 1 ] && memory_args=(--events=10000)
"$build/bench/bramble_memory_bench" "$build/bramble_subprocess" \
  "${memory_args[@]}" --json="$run/memory.json" ||
  echo "the memory run failed; its figures show where"

echo "=== memory peaks for hostile input (real executable, host kit)"
"$build/bench/bramble_hostile_bench" "$build/bramble_subprocess" \
  --json="$run/hostile.json" ||
  echo "the hostile-input run failed; its figures show where"

results=bench/results.md
[ $quick -eq 1 ] && results="$build/results-quick.md"
charts=$(dirname "$results")/charts
echo "=== charts: $charts"
# Debian's python3, which python3-matplotlib is for; a python3 earlier on
# PATH may be another.
/usr/bin/python3 bench/report/make_charts.py "$run" "$charts"
echo "=== results: $results"
python3 bench/report/make_results.py "$run" "$results"
# The advice in the page authors' guide and the host kit's guide, from the full run's
# figures only.
[ $quick -eq 1 ] || python3 bench/report/make_advice.py "$results"
