# Copyright (c) 2026 The bramble authors. All rights reserved.
# Use of this source code is governed by a BSD-style license that can be
# found in the LICENSE file.

"""The figures of a benchmark run, read from the files tools/bench.sh
collects: make_results.py writes the tables from them, make_charts.py draws
the charts."""

import json
import os
import re

# uCef.callFunction against JSON.parse alone, at 64 KB and 1 MB.
PAGE_TARGET = 1.05
PAGE_TARGET_SIZES = ("64 KB", "1 MB")


def page_target_applies(result):
    """Whether the page-side target is set for this row of page.json."""
    return result["size"] in PAGE_TARGET_SIZES


def load(run_dir, name):
    path = os.path.join(run_dir, name)
    if not os.path.exists(path):
        return None
    with open(path) as f:
        return json.load(f)


def native_figures(native):
    """{(path, case): {"us": per event, "ns_elem": per element}}; medians
    when the run had repetitions."""
    figures = {}
    for entry in native["benchmarks"]:
        name = entry["name"]
        if entry.get("run_type") == "aggregate":
            if entry.get("aggregate_name") != "median":
                continue
            name = name[: -len("_median")]
        elif any(b.get("run_type") == "aggregate"
                 for b in native["benchmarks"]):
            continue
        if entry.get("error_occurred"):
            figures[tuple(name.split("/", 1))] = {"error": entry.get(
                "error_message", "failed")}
            continue
        scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[entry["time_unit"]]
        path, case = name.split("/", 1)
        figures[(path, case)] = {
            "us": entry["cpu_time"] * scale,
            "ns_elem": entry.get("per_element", 0) * 1e9,
            "elements": entry.get("elements", 0),
            "unit": entry.get("label", ""),
            "text_bytes": entry.get("text_bytes"),
        }
    return figures


def cases_in_order(native):
    """The cases in the order they were registered (a run with random
    interleaving writes them shuffled)."""
    order = {}
    for entry in native["benchmarks"]:
        name = entry.get("run_name", entry["name"])
        path, case = name.split("/", 1)
        if path == "product":
            order.setdefault(case, entry.get("family_index", len(order)))
    return sorted(order, key=order.get)


def mb(value):
    """+1.25 MB -> 1.25"""
    try:
        return float(value.split()[0])
    except (ValueError, IndexError, AttributeError):
        return None


# The memory run's resident sizes, by the point of the run they were taken
# at: the page loaded, after the warm-up, after the measured events, after
# the further ones.
_MEMORY_POINTS = [
    (re.compile(r"renderer peak resident size, page loaded$"), None),
    (re.compile(r"renderer peak resident size after the first (\d+) events"),
     "absolute"),
    (re.compile(r"renderer peak resident size after (\d+) events"),
     "absolute"),
    (re.compile(r"renderer peak resident size after a further (\d+) events"),
     "further"),
]


def memory_series(memory):
    """{run title: [(events, peak resident MB), ...]} for each run through
    the executable ("page to host", "round trip"), in the order taken."""
    series = {}
    for row in memory["rows"]:
        title, _, figure = row["figure"].partition(": ")
        value = mb(row["value"])
        if value is None:
            continue
        for pattern, kind in _MEMORY_POINTS:
            match = pattern.match(figure)
            if not match:
                continue
            points = series.setdefault(title, [])
            if kind is None:
                events = 0
            elif kind == "absolute":
                events = int(match.group(1))
            else:
                events = (points[-1][0] if points else 0) + int(match.group(1))
            points.append((events, value))
            break
    return series
