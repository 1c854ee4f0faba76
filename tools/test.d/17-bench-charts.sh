#!/usr/bin/env bash
# The benchmark charts from a small run of the benchmarks (the unit suite's
# build, a few cases, a few thousand events): make_charts.py writes each
# chart with what it shows, make_results.py shows the charts drawn and no
# other, and the memory chart has every point of both runs.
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

/usr/bin/python3 - "$run" <<'EOF_PY'
import os, subprocess, sys, xml.etree.ElementTree as ET

run = sys.argv[1]
sys.path.insert(0, "bench")
from figures import load, memory_series

failures = []

def check(ok, what):
    print(("ok: " if ok else "FAILED: ") + what)
    if not ok:
        failures.append(what)

def draw():
    subprocess.run(["/usr/bin/python3", "bench/make_charts.py", run,
                    os.path.join(run, "charts")], check=True,
                   stdout=subprocess.DEVNULL)
    results = os.path.join(run, "results.md")
    subprocess.run([sys.executable, "bench/make_results.py", run, results],
                   check=True, stdout=subprocess.DEVNULL)
    return open(results).read()

# Each chart: the words its lines are labelled with (the SVG keeps text).
expected = {
    "native-per-element.svg": ["product", "least", "JSON peer", "numbers",
                               "one_string", "ns per element"],
    "page-side.svg": ["uCef.callFunction, 1 callback",
                      "JSON.parse, beside 10 callbacks", "target 1.05"],
    "memory.svg": ["page to host", "round trip",
                   "renderer peak resident size, MB"],
}
text = draw()
for name, words in expected.items():
    path = os.path.join(run, "charts", name)
    if not os.path.exists(path):
        check(False, f"{name} written")
        continue
    root = ET.parse(path).getroot()
    check(root.tag.endswith("svg"), f"{name} is an SVG")
    svg = "".join(root.itertext())
    missing = [w for w in words if w not in svg]
    check(not missing, f"{name} shows {words}" +
          (f"; missing {missing}" if missing else ""))
    check(f"](charts/{name})" in text, f"results.md shows {name}")

# Events at each point of the memory run: loaded, after the warm-up, after
# the measured events, after the further ones.
series = memory_series(load(run, "memory.json"))
for title in ("page to host", "round trip"):
    events = [e for e, _ in series.get(title, [])]
    check(events == [0, 1000, 3000, 4000],
          f"memory points of {title}: {events}")

# A run without memory figures: no memory chart, and no link to one.
os.remove(os.path.join(run, "memory.json"))
text = draw()
check(not os.path.exists(os.path.join(run, "charts", "memory.svg")),
      "memory.svg removed when the run has no memory figures")
check("charts/memory.svg" not in text and "charts/page-side.svg" in text,
      "results.md shows only the charts drawn")
sys.exit(1 if failures else 0)
EOF_PY
