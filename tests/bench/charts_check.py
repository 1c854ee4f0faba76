# Copyright (c) 2026 The bramble authors. All rights reserved.
# Use of this source code is governed by a BSD-style license that can be
# found in the LICENSE file.

"""The benchmark charts from a small run of the benchmarks, whose figures
are in the folder given (tools/test.d/17-bench-charts.sh makes them):
make_charts.py writes each chart with what it shows, make_results.py shows
the charts drawn and no other, the memory chart has every point of both
runs, every axis runs from a labelled tick at or below its data to one at
or above it, and the page-side target is drawn only at the sizes that have
one. Run from the repository root.

  python3 tests/bench/charts_check.py <run dir>
"""
import os, subprocess, sys, xml.etree.ElementTree as ET

run = sys.argv[1]
sys.path.insert(0, os.path.join("bench", "report"))
from figures import load, memory_series

failures = []

def check(ok, what):
    print(("ok: " if ok else "FAILED: ") + what)
    if not ok:
        failures.append(what)

def draw():
    subprocess.run(["/usr/bin/python3", "bench/report/make_charts.py", run,
                    os.path.join(run, "charts")], check=True,
                   stdout=subprocess.DEVNULL)
    results = os.path.join(run, "results.md")
    subprocess.run([sys.executable, "bench/report/make_results.py", run, results],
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

# Every axis of every chart runs from a labelled tick at or below its data
# to one at or above it, and the page-side target is drawn at the sizes
# that have one only: for the small run, and for figures of a full run
# whose panels span less than a decade (ticks at 600 and 1,000 for points up
# to 1,860, once) or more than a whole number of decades.
import json, math
import matplotlib
matplotlib.use("svg")
import matplotlib.pyplot as plt
import make_charts
from figures import PAGE_TARGET, page_target_applies

class KeepFigures:
    """plt for the drawing functions, keeping the figures they close."""
    def __init__(self):
        self.figures = []
    def __getattr__(self, name):
        return getattr(plt, name)
    def close(self, fig):
        self.figures.append(fig)

def labelled_ticks(axis):
    low, high = sorted(axis.get_view_interval())
    values = []
    for locator, formatter in ((axis.get_major_locator(),
                                axis.get_major_formatter()),
                               (axis.get_minor_locator(),
                                axis.get_minor_formatter())):
        locs = [v for v in locator() if low <= v <= high]
        values += [v for v, label in zip(locs, formatter.format_ticks(locs))
                   if label.strip()]
    return values

def check_axes(figure, what):
    figure.canvas.draw()
    for ax in figure.axes:
        if not ax.get_visible():
            continue
        xs, ys = [], []
        for line in ax.get_lines():
            if line.get_transform() == ax.transData:
                xs += list(line.get_xdata())
                ys += list(line.get_ydata())
            elif line.get_transform() == ax.get_yaxis_transform():
                ys += list(line.get_ydata())
        for name, axis, data in (("x", ax.xaxis, xs), ("y", ax.yaxis, ys)):
            if not data:
                continue
            ticks = labelled_ticks(axis)
            tolerance = 1e-9 * max(abs(v) for v in data)
            covered = (ticks and min(ticks) <= min(data) + tolerance and
                       max(ticks) >= max(data) - tolerance)
            check(covered, f"{what}, {ax.get_title() or 'panel'}: {name} ticks "
                  f"{[round(t, 3) for t in ticks]} cover {min(data):.4g} to "
                  f"{max(data):.4g}")

def check_run(native, page, memory, what):
    keep = KeepFigures()
    scratch = os.path.join(run, "scratch.svg")
    drawn = {}
    for name, draw, data in (("native", make_charts.draw_native, native),
                             ("page", make_charts.draw_page, page),
                             ("memory", make_charts.draw_memory, memory)):
        check(draw(keep, data, scratch), f"{what}: {name} chart drawn")
        drawn[name] = keep.figures[-1]
    for figure in keep.figures:
        check_axes(figure, what)
    ratios = drawn["page"].axes[1]
    wanted = sorted({r["text_bytes"] for r in page["results"]
                     if page_target_applies(r)})
    target = [line for line in ratios.get_lines()
              if set(line.get_ydata()) == {PAGE_TARGET}]
    at = [sorted(line.get_xdata()) for line in target
          if line.get_transform() == ratios.transData]
    check(len(target) == 1 and at == [wanted],
          f"{what}: the page-side target at {wanted} only")
    for figure in keep.figures:
        plt.close(figure)

check_run(load(run, "native.json"), load(run, "page.json"),
          load(run, "memory.json"), "small run")

# Per-element cost in ns, (elements, product, least, peer page side,
# peer browser side) per size, as a full run had them.
full_native = {
    "nested_50_forest": [(1000, 1752, 1745, 305, 240),
                         (100000, 1858, 1718, 43100, 33000)],
    "shared_dag": [(511, 1028, 1008, 120, 98), (8191, 1304, 1241, 2500, 1800),
                   (131071, 1668, 1701, 50000, 38000)],
    "one_string": [(1024, 5.8, 5.7, 15, 4), (1048576, 4.5, 4.1, 14000, 4200)],
}
benchmarks = []
for index, (family, sizes) in enumerate(full_native.items()):
    for elements, *costs in sizes:
        case = f"{family}/{elements}"
        for path, ns in zip(("product", "least"), costs[:2]):
            benchmarks.append({"name": f"{path}/{case}", "family_index": index,
                               "cpu_time": ns * elements / 1e3,
                               "time_unit": "us", "elements": elements,
                               "label": "array"})
        for path, us in zip(("peer", "peer_parse"), costs[2:]):
            benchmarks.append({"name": f"{path}/{case}", "cpu_time": us,
                               "time_unit": "us"})
full_page = {"node": "v20", "v8": "11", "results": [
    {"callbacks": callbacks, "size": size, "text_bytes": size_bytes,
     "parse_ns": parse, "dispatch_ns": parse * ratio, "ratio": ratio}
    for callbacks, size, size_bytes, parse, ratio in (
        (1, "1 KB", 1028, 9070, 1.058), (1, "64 KB", 65574, 495000, 1.002),
        (1, "1 MB", 1048616, 8378000, 0.983),
        (10, "1 KB", 1028, 9160, 1.203), (10, "64 KB", 65574, 530000, 1.011),
        (10, "1 MB", 1048616, 10204000, 1.163))]}
full_memory = {"rows": [
    {"figure": f"{title}: renderer peak resident size{point}",
     "value": f"{mb} MB"}
    for title, sizes in (("page to host", (29.5, 41.0, 44.1, 44.6)),
                         ("round trip", (29.6, 144.0, 227.1, 298.4)))
    for point, mb in zip((", page loaded",
                          " after the first 100000 events (start)",
                          " after 200000 events (end)",
                          " after a further 100000 events"), sizes)]}
check_run({"benchmarks": benchmarks}, full_page, full_memory, "full run")

# A run without memory figures: no memory chart, and no link to one.
os.remove(os.path.join(run, "memory.json"))
text = draw()
check(not os.path.exists(os.path.join(run, "charts", "memory.svg")),
      "memory.svg removed when the run has no memory figures")
check("charts/memory.svg" not in text and "charts/page-side.svg" in text,
      "results.md shows only the charts drawn")
sys.exit(1 if failures else 0)
