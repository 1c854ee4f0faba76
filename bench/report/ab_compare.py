#!/usr/bin/env python3
# Copyright (c) 2026 The bramble authors. All rights reserved.
# Use of this source code is governed by a BSD-style license that can be
# found in the LICENSE file.

"""Before and after of a product change: runs two builds of
bramble_native_bench in turn, several rounds, and prints a markdown table of
the medians. On a shared or virtual machine the speed drifts between runs;
alternating the two builds and comparing each with its own floor keeps the
drift out of the comparison.

usage: ab_compare.py BEFORE_BINARY AFTER_BINARY [--rounds N] [--filter RE]
                     [--path product|conversion]
"""

import argparse
import json
import statistics
import subprocess
import tempfile


def run(binary, pattern, min_time):
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        subprocess.run(
            [binary, f"--benchmark_filter={pattern}",
             f"--benchmark_min_time={min_time}",
             f"--benchmark_out={out.name}", "--benchmark_out_format=json"],
            check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        data = json.load(open(out.name))
    figures = {}
    for entry in data["benchmarks"]:
        scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[entry["time_unit"]]
        figures[entry["name"]] = entry["cpu_time"] * scale
    return figures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("before")
    parser.add_argument("after")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--filter", default=".")
    parser.add_argument("--min-time", default="0.2")
    parser.add_argument("--path", default="product",
                        help="product (through the engine) or conversion")
    args = parser.parse_args()

    pattern = f"^({args.path}|floor)/({args.filter})"
    samples = {"before": [], "after": []}
    for _ in range(args.rounds):
        for which in ("before", "after"):
            samples[which].append(
                run(getattr(args, which), pattern, args.min_time))

    cases = [name.split("/", 1)[1] for name in samples["after"][0]
             if name.startswith(args.path + "/")]
    print("| case | before µs | after µs | after / before "
          "| before / floor | after / floor |")
    print("|---|---|---|---|---|---|")
    for case in cases:
        row = {}
        for which in ("before", "after"):
            product = [s[f"{args.path}/{case}"] for s in samples[which]]
            ratio = [s[f"{args.path}/{case}"] / s[f"floor/{case}"]
                     for s in samples[which]]
            row[which] = (statistics.median(product), statistics.median(ratio))
        change = row["after"][0] / row["before"][0]
        print(f"| {case} | {row['before'][0]:,.1f} | {row['after'][0]:,.1f} "
              f"| {change:.2f} | {row['before'][1]:.1f} "
              f"| {row['after'][1]:.1f} |")
    print(f"\nMedians of {args.rounds} alternating rounds of each build.")


if __name__ == "__main__":
    main()
