#!/usr/bin/env python3
# Copyright (c) 2026 The bramble authors. All rights reserved.
# Use of this source code is governed by a BSD-style license that can be
# found in the LICENSE file.

"""Draws the benchmark charts, as SVG, from the figures tools/bench.sh
collected (the same files bench/report/make_results.py writes the tables from).

  make_charts.py <run dir> <charts dir>

Writes into <charts dir> the charts whose figures the run has, and removes
the others of its own there, so no chart outlives its figures:
  native-per-element.svg  cost per element against payload size, for the
                          product, the least conversion and the JSON peer
  page-side.svg           uCef.callFunction against JSON.parse alone
  memory.svg              the renderer's peak resident size over the events
                          of both runs through the executable
  requests.svg            the request layer's round trip beside a plain
                          event each way, and requests per second in flight
"""

import math
import os
import sys

from figures import (PAGE_TARGET, PAGE_TARGET_SIZES, cases_in_order, load,
                     memory_series, native_figures, page_target_applies)

# (file, what the results file says of it)
CHARTS = [
    ("native-per-element.svg",
     "Native path: cost per element against payload size (log–log)"),
    ("page-side.svg", "Page side: uCef.callFunction against JSON.parse"),
    ("memory.svg",
     "Memory: the renderer's peak resident size over the events"),
    ("requests.svg",
     "Requests: round trip beside one plain event each way, and requests "
     "per second in flight"),
]


def chart_section(results_path):
    """The results file's section that shows the charts drawn beside it."""
    charts_dir = os.path.join(os.path.dirname(os.path.abspath(results_path)),
                              "charts")
    drawn = [(name, title) for name, title in CHARTS
             if os.path.exists(os.path.join(charts_dir, name))]
    if not drawn:
        return []
    out = ["## Charts\n",
           "Drawn by `bench/report/make_charts.py` from the figures of the tables "
           "below.\n"]
    for name, title in drawn:
        out.append(f"![{title}](charts/{name})\n")
    return out


def native_lines(native):
    """{payload: {line: [(elements, ns per element), ...]}} for the payloads
    measured at more than one size."""
    figures = native_figures(native)
    families = {}
    for case in cases_in_order(native):
        family = case.split("/", 1)[0]
        product = figures.get(("product", case), {})
        elements = product.get("elements")
        if "us" not in product or not elements:
            continue
        lines = families.setdefault(family, {})
        peer = [figures.get((p, case), {}).get("us")
                for p in ("peer", "peer_parse")]
        for line, us in (
                ("product", product["us"]),
                ("least", figures.get(("least", case), {}).get("us")),
                ("JSON peer (stringify + CefParseJSON)",
                 None if None in peer else sum(peer))):
            if us is not None:
                lines.setdefault(line, []).append((elements, us * 1e3 /
                                                   elements))
    return {family: lines for family, lines in families.items()
            if len(lines.get("product", [])) > 1}


def data_along(ax):
    """(xs, ys) of what the axes plot in data coordinates; a line drawn
    across the axes (axhline) gives its y only."""
    xs, ys = [], []
    for line in ax.get_lines():
        if line.get_transform() == ax.transData:
            xs.extend(float(x) for x in line.get_xdata())
            ys.extend(float(y) for y in line.get_ydata())
        elif line.get_transform() == ax.get_yaxis_transform():
            ys.extend(float(y) for y in line.get_ydata())
    return xs, ys


def _tick_label(value, _=None):
    return f"{value:,.0f}" if value >= 1 else f"{value:g}"


def _log_limits(lo, hi, steps):
    """The largest of steps × 10^n at or below lo, the smallest at or above
    hi."""
    def candidates(value):
        e = math.floor(math.log10(value))
        return [m * 10.0 ** k for k in (e - 1, e, e + 1) for m in steps]
    bottom = max(c for c in candidates(lo) if c <= lo * (1 + 1e-9))
    top = min(c for c in candidates(hi) if c >= hi * (1 - 1e-9))
    if top <= bottom:
        top = min(c for c in candidates(hi) if c > hi * (1 + 1e-9))
    return bottom, top


def _fit_log(axis, set_limits, lo, hi, fine_decades):
    from matplotlib import ticker
    decades = math.log10(hi) - math.log10(lo)
    bottom, top = _log_limits(lo, hi, (1, 2, 5))
    # 1, 2, 5 in each decade where they fit, else the powers of ten.
    fine = decades <= fine_decades
    inner = (1, 2, 5) if fine else (1,)
    ticks = [m * 10.0 ** k
             for k in range(math.floor(math.log10(bottom)),
                            math.ceil(math.log10(top)) + 1)
             for m in inner]
    # Labels at both ends; inner ones only where they do not crowd an end.
    room = 0 if fine else 0.35
    ticks = [bottom] + [t for t in ticks if bottom < t < top and
                        math.log10(t / bottom) > room and
                        math.log10(top / t) > room] + [top]
    pad = 10 ** (0.03 * math.log10(top / bottom))
    set_limits(bottom / pad, top * pad)
    axis.set_major_locator(ticker.FixedLocator(ticks))
    axis.set_major_formatter(ticker.FuncFormatter(_tick_label))
    axis.set_minor_locator(ticker.LogLocator(subs="auto"))
    axis.set_minor_formatter(ticker.NullFormatter())


def _fit_linear(axis, set_limits, lo, hi, from_zero):
    from matplotlib import ticker
    if from_zero:
        lo = min(lo, 0.0)
    if hi <= lo:
        hi = lo + (abs(lo) or 1.0)
    ticks = ticker.MaxNLocator(nbins=6).tick_values(lo, hi)
    step = ticks[1] - ticks[0]
    bottom = max((t for t in ticks if t <= lo), default=ticks[0] - step)
    top = min((t for t in ticks if t >= hi), default=ticks[-1] + step)
    pad = 0.03 * (top - bottom)
    set_limits(bottom if from_zero and bottom == 0 else bottom - pad,
               top + pad)
    axis.set_major_locator(ticker.FixedLocator(
        [t for t in ticks if bottom - step / 2 < t < top + step / 2]))


def fit_axes(ax, from_zero=False):
    """Both axes from a labelled tick at or below their data to one at or
    above it, so every point can be read against the labels."""
    for axis, set_limits, values in zip((ax.xaxis, ax.yaxis),
                                        (ax.set_xlim, ax.set_ylim),
                                        data_along(ax)):
        if axis.get_scale() == "log":
            # A log axis shows no point at or below zero.
            values = [v for v in values if v > 0]
        if not values:
            continue
        lo, hi = min(values), max(values)
        if axis.get_scale() == "log":
            # Labels side by side need more room than labels one above
            # the other.
            _fit_log(axis, set_limits, lo, hi,
                     fine_decades=1 if axis is ax.xaxis else 2)
        else:
            _fit_linear(axis, set_limits, lo, hi, from_zero)


def draw_native(plt, native, path):
    families = native_lines(native)
    if not families:
        return False
    columns = 3
    rows = (len(families) + columns - 1) // columns
    fig, axes = plt.subplots(rows, columns, figsize=(11, 3.2 * rows),
                             squeeze=False)
    units = {case.split("/", 1)[0]: figure["unit"]
             for (p, case), figure in native_figures(native).items()
             if p == "product" and "unit" in figure}
    for ax, (family, lines) in zip(axes.flat, families.items()):
        for line, points in lines.items():
            xs, ys = zip(*points)
            ax.plot(xs, ys, marker="o", label=line)
        ax.set_xscale("log")
        ax.set_yscale("log")
        ax.set_title(family)
        unit = units.get(family, "element").split(" ", 1)
        ax.set_xlabel(" ".join([unit[0] + "s"] + unit[1:]))
        ax.set_ylabel("ns per element")
        fit_axes(ax)
        ax.grid(True, which="both", alpha=0.3)
    for ax in list(axes.flat)[len(families):]:
        ax.set_visible(False)
    handles, labels = axes.flat[0].get_legend_handles_labels()
    fig.legend(handles, labels, loc="upper center", ncol=3)
    fig.tight_layout(rect=(0, 0, 1, 0.93))
    fig.savefig(path, metadata={"Date": None})
    plt.close(fig)
    return True


def draw_page(plt, page, path):
    results = page.get("results", [])
    if not results:
        return False
    fig, (times, ratios) = plt.subplots(1, 2, figsize=(11, 4))
    by_callbacks = {}
    for r in results:
        by_callbacks.setdefault(r["callbacks"], []).append(r)
    for callbacks, rows in sorted(by_callbacks.items()):
        rows.sort(key=lambda r: r["text_bytes"])
        xs = [r["text_bytes"] for r in rows]
        label = f"{callbacks} callback{'s' if callbacks != 1 else ''}"
        times.plot(xs, [r["dispatch_ns"] / 1e3 for r in rows], marker="o",
                   label=f"uCef.callFunction, {label}")
        times.plot(xs, [r["parse_ns"] / 1e3 for r in rows], marker="x",
                   linestyle="--", label=f"JSON.parse, beside {label}")
        ratios.plot(xs, [r["ratio"] for r in rows], marker="o", label=label)
    times.set_xscale("log")
    times.set_yscale("log")
    times.set_xlabel("call text, bytes")
    times.set_ylabel("µs per call")
    times.legend(fontsize="small")
    ratios.set_xscale("log")
    ratios.axhline(1.0, color="grey", linewidth=0.8)
    # The target at the sizes that have one, not across the axis.
    target_xs = sorted({r["text_bytes"] for r in results
                        if page_target_applies(r)})
    if target_xs:
        ratios.plot(target_xs, [PAGE_TARGET] * len(target_xs), color="grey",
                    linestyle="none", marker="_", markersize=24,
                    markeredgewidth=2,
                    label=f"target {PAGE_TARGET}, at "
                          f"{' and '.join(PAGE_TARGET_SIZES)}")
    ratios.set_xlabel("call text, bytes")
    ratios.set_ylabel("uCef.callFunction / JSON.parse")
    ratios.legend(fontsize="small")
    for ax in (times, ratios):
        fit_axes(ax)
        ax.grid(True, which="both", alpha=0.3)
    fig.suptitle(f"Node {page.get('node', '?')} (V8 {page.get('v8', '?')})")
    fig.tight_layout()
    fig.savefig(path, metadata={"Date": None})
    plt.close(fig)
    return True


def draw_memory(plt, memory, path):
    series = {title: points for title, points in memory_series(memory).items()
              if len(points) > 1}
    if not series:
        return False
    fig, ax = plt.subplots(figsize=(8, 4))
    for title, points in series.items():
        xs, ys = zip(*points)
        ax.plot(xs, ys, marker="o", label=title)
    ax.set_xlabel("events raised by the page")
    ax.set_ylabel("renderer peak resident size, MB")
    fit_axes(ax, from_zero=True)
    ax.grid(True, alpha=0.3)
    ax.legend()
    fig.tight_layout()
    fig.savefig(path, metadata={"Date": None})
    plt.close(fig)
    return True


def draw_requests(plt, requests, path):
    answers = requests.get("answers", [])
    fig, axes = plt.subplots(1, 3 if answers else 2,
                             figsize=(13 if answers else 9, 3.6))
    left, right = axes[0], axes[1]
    paths = [("request", requests["request_round_trip"]),
             ("plain event\neach way", requests["event_each_way"])]
    floor = requests.get("socket_floor")
    if floor:
        paths.append(("socket\nping-pong", {"median_us": floor["median_us"],
                                             "p99_us": floor["median_us"]}))
    xs = range(len(paths))
    left.bar([x - 0.2 for x in xs], [p["median_us"] for _, p in paths],
             width=0.4, label="median")
    left.bar([x + 0.2 for x in xs], [p["p99_us"] for _, p in paths],
             width=0.4, label="99th percentile")
    left.set_xticks(list(xs))
    left.set_xticklabels([name for name, _ in paths])
    left.set_ylabel("round trip, µs")
    left.set_ylim(bottom=0)
    left.grid(True, axis="y", alpha=0.3)
    left.legend()
    rows = requests["in_flight"]
    right.bar([str(r["in_flight"]) for r in rows],
              [r["per_second"] for r in rows])
    right.set_xlabel("requests in flight")
    right.set_ylabel("requests per second")
    right.set_ylim(bottom=0)
    right.grid(True, axis="y", alpha=0.3)
    if answers:
        cost = axes[2]
        cost.plot([r["bytes"] for r in answers],
                  [r["ns_per_byte"] for r in answers], marker="o")
        cost.set_xscale("log", base=2)
        cost.set_xlabel("answer, bytes")
        cost.set_ylabel("ns a byte")
        cost.set_ylim(bottom=0)
        cost.grid(True, alpha=0.3)
    fig.tight_layout()
    fig.savefig(path, metadata={"Date": None})
    plt.close(fig)
    return True


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--requests":
        # One chart from a run of bramble_requests_bench alone.
        import matplotlib
        matplotlib.use("svg")
        import matplotlib.pyplot as plt
        plt.rcParams["svg.fonttype"] = "none"
        plt.rcParams["svg.hashsalt"] = "bramble-bench"
        import json
        draw_requests(plt, json.load(open(sys.argv[2])),
                      os.path.join(sys.argv[3], "requests.svg"))
        return
    run_dir, charts_dir = sys.argv[1], sys.argv[2]
    import matplotlib
    matplotlib.use("svg")
    import matplotlib.pyplot as plt
    # Text stays text, and the same figures draw the same file.
    plt.rcParams["svg.fonttype"] = "none"
    plt.rcParams["svg.hashsalt"] = "bramble-bench"

    os.makedirs(charts_dir, exist_ok=True)
    drawers = {
        "native-per-element.svg": (draw_native, load(run_dir, "native.json")),
        "page-side.svg": (draw_page, load(run_dir, "page.json")),
        "memory.svg": (draw_memory, load(run_dir, "memory.json")),
        "requests.svg": (draw_requests, load(run_dir, "requests.json")),
    }
    for name, _ in CHARTS:
        draw, data = drawers[name]
        path = os.path.join(charts_dir, name)
        if data is not None and draw(plt, data, path):
            print(f"chart: {path}")
        elif os.path.exists(path):
            os.remove(path)


if __name__ == "__main__":
    main()
