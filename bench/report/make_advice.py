#!/usr/bin/env python3
# Copyright (c) 2026 The bramble authors. All rights reserved.
# Use of this source code is governed by a BSD-style license that can be
# found in the LICENSE file.

"""Writes the advice on how to send a payload, as values or as one JSON text,
into the page authors' guide and the host kit's guide, from bench/results.md.

  python3 bench/report/make_advice.py [results.md]

tools/bench.sh runs it after make_results.py. The figures come from the
whole-path table (page call to the host's handler, through the real
executable) where results.md has it, else from the peer table (the
renderer's half and CefParseJSON); the page's main thread from the peer
table. Each text goes between its markers:
  docs/page-authors.md  <!-- advice-table ... -->   ... <!-- /advice-table -->
  docs/host-kit.md      <!-- advice-summary ... --> ... <!-- /advice-summary -->
"""

import os
import re
import sys
import textwrap
import typing

# bench/, which holds results.md, and the repository root.
HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ROOT = os.path.dirname(HERE)

WHOLE_HEADING = "## Whole path: page call to the host's handler, both ways"
PEER_HEADING = "### Peer: the same payloads as one JSON text"


def kilobytes(n):
    return f"{n // 1048576} MB" if n >= 1048576 else f"{n // 1024} KB"


# The payload shapes of the benchmarks, in the guide's order: the case
# group, what a page author would call it (in the table, in a sentence),
# and how a size reads.
SHAPES = [
    ("no_args", "an event without arguments", "events without arguments",
     lambda n: "the event alone"),
    ("small_args", "ten small arguments (numbers, strings, booleans, null)",
     "ten small arguments", lambda n: f"{n} arguments"),
    ("numbers", "an array of numbers", "arrays of numbers",
     lambda n: f"{n:,} numbers"),
    ("strings_100", "an array of strings of 100 characters",
     "arrays of strings", lambda n: f"{n:,} strings"),
    ("one_string", "one long string", "one long string",
     lambda n: f"a string of {kilobytes(n)}"),
    ("nested", "arrays nested in one chain", "chains of nested arrays",
     lambda n: f"{n} levels"),
    ("nested_50_forest", "many arrays, in chains 50 deep",
     "many nested arrays", lambda n: f"{n:,} arrays"),
    ("holes", "a sparse array (holes)", "sparse arrays",
     lambda n: f"length {n:,}"),
    ("shared_dag", "one array at many places (a = [a, a], repeated)",
     "shared arrays", lambda n: f"{n} doublings"),
]


def tables(text):
    """{heading: [row dicts]} for every table, under the heading above it."""
    found, heading, header = {}, None, None
    for line in text.splitlines():
        if line.startswith("#"):
            heading, header = line.strip(), None
            continue
        if not line.startswith("|"):
            header = None
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if header is None:
            header = cells
            found.setdefault(heading, [])
        elif not all(set(c) <= set("-: ") for c in cells):
            row = dict(zip(header, cells))
            row["_cells"] = cells
            found[heading].append(row)
    return found


def number(cell):
    try:
        return float(cell.replace(",", ""))
    except (AttributeError, ValueError):
        return None


def ratios(rows, case_column, json_column, values_column):
    """{case: JSON text time / values time} for the rows measured."""
    out = {}
    for row in rows:
        json_us, values_us = (number(row.get(json_column)),
                              number(row.get(values_column)))
        if json_us and values_us:
            out[row[case_column]] = json_us / values_us
    return out


def by_shape(case_ratios):
    """[(shape, description, short name, size text, [(size, ratio)])] in
    SHAPES order."""
    out = []
    for group, description, short, size_text in SHAPES:
        sizes = sorted((int(case.split("/")[1]), r)
                       for case, r in case_ratios.items()
                       if case.split("/")[0] == group)
        if sizes:
            out.append((group, description, short, size_text, sizes))
    return out


def spread(values, digits=2):
    low, high = min(values), max(values)
    if f"{low:.{digits}f}" == f"{high:.{digits}f}":
        return f"{low:.{digits}f}"
    return f"{low:.{digits}f}–{high:.{digits}f}"


def faster(ratio):
    return "JSON text" if ratio < 1 else "values"


class Verdict(typing.NamedTuple):
    way: str  # The faster way at the largest size.
    how_much: str
    since: str
    # The smallest size from which |way| is faster, when a smaller one
    # favours the other way; None when |way| wins at every size.
    from_size: typing.Optional[str]
    settled: list  # The ratios from that size on.


def verdict(sizes, size_text):
    """The faster way for one shape, by how much, from what size on."""
    last = faster(sizes[-1][1])
    start = len(sizes) - 1
    while start > 0 and faster(sizes[start - 1][1]) == last:
        start -= 1
    settled = [r for _, r in sizes[start:]]
    if last == "values":
        how_much = f"{spread(settled, 1)}× faster as values"
    else:
        how_much = f"JSON text takes {spread(settled)} of the time"
    from_size = size_text(sizes[start][0]) if start else None
    if from_size is None:
        since = (f"at every size measured, from {size_text(sizes[0][0])}"
                 if len(sizes) > 1 else
                 f"measured at {size_text(sizes[0][0])} only")
    else:
        since = f"from {from_size} on; {faster(sizes[0][1])} below it"
    return Verdict(last, how_much, since, from_size, settled)


def source(found):
    """The ratios to advise from, and what they measure."""
    whole = ratios(found.get(WHOLE_HEADING, []), "case", "JSON text µs",
                   "values µs")
    if whole:
        return whole, ("the whole path: the page's call to the host's "
                       "handler holding the values, through the real "
                       "executable")
    return (ratios(found.get(PEER_HEADING, []), "case", "peer total µs",
                   "product µs"),
            "the renderer's half (script call to the message) with "
            "`CefParseJSON` in the host (bench/results.md has no whole-path "
            "table yet)")


def run_line(found):
    machine = {}
    for row in found.get("## Machine", []):
        cells = row["_cells"]
        if len(cells) == 2:
            machine[cells[0]] = cells[1]
    return (f"the run of {machine.get('date', '(no date)')}, commit "
            f"{machine.get('commit', '(unknown)')}")


def advice_table(found):
    case_ratios, measured = source(found)
    main_thread = ratios(found.get(PEER_HEADING, []), "case",
                         "peer page side µs", "product µs")
    out = [wrap(f"From [bench/results.md](../bench/results.md), "
                f"{run_line(found)}; the time is {measured}. *JSON text / "
                "values* is the JSON text's time over the values' time "
                "(below 1: JSON text is faster). *Main thread* is the same "
                "ratio for the page's share alone, `JSON.stringify` and the "
                "call against the values' conversion, which both run on the "
                "page's main thread."),
           "",
           "| payload | faster | by how much | from what size on "
           "| JSON text / values, by size | main thread, JSON text / values |",
           "|---|---|---|---|---|---|"]
    for group, description, _, size_text, sizes in by_shape(case_ratios):
        way, how_much, since, _, _ = verdict(sizes, size_text)
        each = "; ".join(f"{r:.2f} at {size_text(n)}" for n, r in sizes)
        thread = [main_thread[f"{group}/{n}"] for n, _ in sizes
                  if f"{group}/{n}" in main_thread]
        out.append(f"| {description} | {way} | {how_much} | {since} | {each} "
                   f"| {spread(thread) if thread else '-'} |")
    return "\n".join(out)


def advice_summary(found):
    case_ratios, measured = source(found)
    values, json, mixed = [], [], []
    for _, _, short, size_text, sizes in by_shape(case_ratios):
        shape_verdict = verdict(sizes, size_text)
        if shape_verdict.from_size is not None:
            mixed.append(f"{short} ({shape_verdict.way} from "
                         f"{shape_verdict.from_size} on)")
        elif shape_verdict.way == "values":
            values.append(f"{short} ({spread(shape_verdict.settled, 1)}×)")
        else:
            json.append(f"{short} ({spread(shape_verdict.settled)} of the "
                        "time)")
    parts = []
    if values:
        parts.append("sent as values, the bridge is faster for " +
                     ", ".join(values))
    if json:
        parts.append("one JSON text is faster for " + ", ".join(json))
    if mixed:
        parts.append("it depends on the size for " + ", ".join(mixed))
    return wrap(f"In {run_line(found)}, measuring {measured}: " +
                "; ".join(parts) + ". [The page authors' guide]"
                "(page-authors.md#many-values-as-they-are-or-as-one-json-text)"
                " gives the figures by size and what JSON changes.")


def wrap(text):
    return textwrap.fill(text, width=76, break_long_words=False,
                         break_on_hyphens=False)


def replace_between(path, marker, body):
    with open(path) as f:
        text = f.read()
    pattern = re.compile(r"(<!-- %s\b[^>]*-->\n).*?(<!-- /%s -->)" %
                         (marker, marker), re.S)
    if not pattern.search(text):
        sys.exit(f"{path}: no <!-- {marker} --> ... <!-- /{marker} --> block")
    text = pattern.sub(lambda m: m.group(1) + body + "\n" + m.group(2), text)
    with open(path, "w") as f:
        f.write(text)


def main():
    results = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        HERE, "results.md")
    with open(results) as f:
        found = tables(f.read())
    if not source(found)[0]:
        sys.exit(f"{results}: neither a whole-path nor a peer table")
    replace_between(os.path.join(ROOT, "docs", "page-authors.md"),
                    "advice-table", advice_table(found))
    replace_between(os.path.join(ROOT, "docs", "host-kit.md"), "advice-summary",
                    advice_summary(found))


if __name__ == "__main__":
    main()
