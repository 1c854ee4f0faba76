#!/usr/bin/env python3
# Copyright (c) 2026 The bramble authors. All rights reserved.
# Use of this source code is governed by a BSD-style license that can be
# found in the LICENSE file.

"""Writes bench/results.md from the figures tools/bench.sh collected.

Inputs (files in the run directory given as the first argument):
  machine.json  what the run ran on
  native.json   Google Benchmark's JSON output of bramble_native_bench
  page.json     the node page-side benchmark's output
  memory.json   the memory run's output (optional: absent when not run)
  whole_path.json  both ways through the real executable (optional)
  hostile.json  the hostile-input peaks (optional: absent when not run)
  requests.json  requests and answers through the real executable (optional)
  fuzz.json     the last long fuzz run (optional, from tools/fuzz.sh)
The section bench/product-changes.md is copied in as it is.

With --update-fuzz only the fuzzing section of bench/results.md is
rewritten, from fuzz/fuzz-run.json (tools/fuzz.sh does this). With
--update-requests <requests.json> only the requests section is, from a run
of bramble_requests_bench alone.
"""

import json
import os
import sys

import bridge_bounds
from figures import (PAGE_TARGET, cases_in_order, load, mb, native_figures,
                     page_target_applies)
from make_charts import chart_section

# bench/, where the results and the notes copied into them live.
HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BOUNDS = bridge_bounds.read()
FUZZ_DIR = os.path.join(os.path.dirname(HERE), "fuzz")

# Pairs whose cost per element must grow no faster than the element count.
# (title, small, large, whether the growth target applies)
GROWTH = [
    ("numbers", "numbers/1000", "numbers/100000", True),
    ("strings of 100 characters", "strings_100/1000", "strings_100/100000",
     True),
    ("arrays nested 50 deep", "nested_50_forest/1000",
     "nested_50_forest/100000", True),
    ("holes of a sparse array", "holes/1000", "holes/100000", True),
    ("characters of one string", "one_string/1024", "one_string/1048576",
     False),
]
GROWTH_TARGET = 1.2


def fmt(value, digits=2):
    if value is None:
        return "-"
    if abs(value) >= 1000:
        return f"{value:,.0f}"
    if abs(value) >= 100:
        return f"{value:.0f}"
    return f"{value:.{digits}f}"


NATIVE_TARGET = 1.25
# How far above the least one-pass conversion the product may measure and
# still cost what it costs: the target's own margin, which also covers the
# drift of product / least between runs on a shared machine.
LEAST_MARGIN = NATIVE_TARGET


def wrapper_layer_note(get):
    """What CEF's C API wrappers add, which the stand-in pays at the
    CefV8Value boundary and every figure of the native tables includes."""
    def ns(case):
        us = get("wrapper_layer", case).get("us")
        return None if us is None else us * 1000
    value, string, copy = ns("value"), ns("string_100"), ns("string_100_copy")
    if value is None or string is None:
        return ("The stand-in pays CEF's wrapper layer at the CefV8Value "
                "boundary (cefsim/engine/wrapper_layer.h); this run did "
                "not time it alone.\n")
    added = "" if copy is None else (
        f" against {fmt(copy)} ns for the plain copy the stand-in made "
        f"before, {fmt(string - copy)} ns more")
    return (
        "The stand-in pays what CEF's wrapper layer (libcef_dll) costs at "
        "the CefV8Value boundary, behind the same API "
        "(cefsim/engine/wrapper_layer.h), so every figure of the tables "
        "below, the peer line's too, includes it: each CefV8Value the "
        "product receives gets a "
        "CppToC and a CToCpp wrapper, made and freed with it "
        f"({fmt(value)} ns a value, timed alone), and each string "
        "`GetStringValue` returns goes through a `cef_string_userfree_t` "
        "that the wrapper takes over and frees "
        f"({fmt(string)} ns for 100 characters{added}). Not modelled: the "
        "indirect call through the C struct on every method call, a few "
        "nanoseconds each. The peer's page side pays the layer once per "
        "call (one string), the product once per value it reads.\n")


def native_section(native):
    figures = native_figures(native)

    def get(path, case):
        return figures.get((path, case), {})

    def us(path, case):
        return get(path, case).get("us")

    out = []
    out.append("## Native path: script call to SendProcessMessage\n")
    out.append(
        "Per event, CPU time, median of the repetitions (run interleaved). "
        "*product*: `client.TriggerEvent` called from script, through the "
        "handler and the conversion, to the message handed to "
        "`SendProcessMessage` (and dropped). *engine*: the same script call "
        "of a native function that makes every read the conversion makes "
        "through the stand-in's CEF API on V8, and builds nothing. *floor*: "
        "the same message built straight from C++ data and handed to "
        "`SendProcessMessage`. *cycle check*: the "
        "`IsSame` comparisons of each array with every array above it, timed "
        "alone (zero where no array holds another). Target: product − cycle "
        f"check ≤ {NATIVE_TARGET} × (engine + floor). *least*: the simplest "
        "one-pass conversion of these payloads over CEF's API (the same "
        "reads, each value stored as it is read, the cycle check, nothing "
        "else), through the same call: what reading and building in one pass "
        "costs any implementation. *conversion*: the product's conversion "
        "over values that cost nothing to read, its own share of the path.\n")
    out.append(wrapper_layer_note(get))
    out.append("| case | elements | product µs | engine µs | floor µs "
               "| cycle check µs | (product − cycle check) / (engine + floor) "
               "| target | least µs | product / least | conversion µs "
               "| product ns/element |")
    out.append("|---|---|---|---|---|---|---|---|---|---|---|---|")
    for case in cases_in_order(native):
        parts = [get(p, case) for p in
                 ("product", "engine", "floor", "identity", "least",
                  "conversion")]
        broken = [f for f in parts if "error" in f or not f]
        if broken:
            error = broken[0].get("error", "not run")
            out.append(f"| {case} | {error} ||||||||||")
            continue
        product, engine, floor, identity, least, conversion = parts
        ratio = (product["us"] - identity["us"]) / (engine["us"] + floor["us"])
        verdict = "met" if ratio <= NATIVE_TARGET else "**missed**"
        out.append(
            f"| {case} | {round(product['elements']):,} {product['unit']} "
            f"| {fmt(product['us'])} | {fmt(engine['us'])} "
            f"| {fmt(floor['us'])} | {fmt(identity['us'])} "
            f"| {ratio:.2f} | {verdict} | {fmt(least['us'])} "
            f"| {product['us'] / least['us']:.2f} | {fmt(conversion['us'])} "
            f"| {fmt(product['ns_elem'], 1)} |")
    out.append("")

    out.append("### Peer: the same payloads as one JSON text\n")
    out.append(
        "What hosts using CEF's message router do: `JSON.stringify` of the "
        "arguments in the page, one string through a native function into a "
        "process message (*page side*), and `CefParseJSON` of that string in "
        "the browser process (*browser side*; the stand-in's parser, built "
        "like CEF's over `CefValue`). The product's message needs no parse "
        "on arrival. JSON has one kind of number, no holes and no sharing: "
        "the text carries what the product's message carries, but every "
        "number arrives as an int where it is integral.\n")
    out.append("| case | product µs | peer page side µs | peer browser side µs "
               "| peer total µs | peer total / product | JSON text |")
    out.append("|---|---|---|---|---|---|---|")
    for case in cases_in_order(native):
        product, page, parse = (get("product", case), get("peer", case),
                                get("peer_parse", case))
        if any("error" in f or not f for f in (product, page, parse)):
            continue
        total = page["us"] + parse["us"]
        text = parse.get("text_bytes")
        out.append(f"| {case} | {fmt(product['us'])} | {fmt(page['us'])} "
                   f"| {fmt(parse['us'])} | {fmt(total)} "
                   f"| {total / product['us']:.2f} "
                   f"| {f'{round(text):,} characters' if text else '-'} |")
    out.append("")

    out.append("### Growth with size\n")
    out.append(f"Cost per element at the large size over the cost at the "
               f"small size, for the whole path (target: at most "
               f"{GROWTH_TARGET} where a target is given), for the engine "
               f"and for the floor. Where the engine or the floor grows as "
               f"well, that growth is theirs (a larger heap, more memory), "
               f"not the product's.\n")
    out.append("| payload | small | product ns/element | large "
               "| product ns/element | product large / small | target "
               "| engine large / small | floor large / small |")
    out.append("|---|---|---|---|---|---|---|---|---|")
    for title, small, large, targeted in GROWTH:
        rows = [(get(p, small), get(p, large))
                for p in ("product", "engine", "floor")]
        if any("error" in f or not f for pair in rows for f in pair):
            continue
        (a, b), (ea, eb), (fa, fb) = rows
        ratio = b["ns_elem"] / a["ns_elem"]
        if targeted:
            verdict = "met" if ratio <= GROWTH_TARGET else "**missed**"
        else:
            verdict = "(none)"
        out.append(f"| {title} | {small.rsplit('/', 1)[1]} "
                   f"| {fmt(a['ns_elem'], 1)} | {large.rsplit('/', 1)[1]} "
                   f"| {fmt(b['ns_elem'], 1)} | {ratio:.2f} | {verdict} "
                   f"| {eb['ns_elem'] / ea['ns_elem']:.2f} "
                   f"| {fb['ns_elem'] / fa['ns_elem']:.2f} |")
    out.append("")

    depth = [c for c in cases_in_order(native) if c.startswith("nested/")]
    if depth:
        out.append("### Depth of one chain of nested arrays\n")
        out.append("One array per level. Each level compares its array with "
                   "every array above it to stop cycles (d(d − 1)/2 "
                   "comparisons for a chain of d, bounded by the depth limit "
                   f"of {BOUNDS['kMaxArrayDepth']}): `IsSame` is the only "
                   "identity test CEF's API "
                   "offers, so the cycle check's cost per level grows with "
                   "the depth for any implementation.\n")
        out.append("| depth | comparisons | product ns/array "
                   "| cycle check ns/array | engine ns/array "
                   "| floor ns/array | least ns/array |")
        out.append("|---|---|---|---|---|---|---|")
        for case in depth:
            if any("error" in get(p, case) or not get(p, case) for p in
                   ("product", "identity", "engine", "floor", "least")):
                continue
            levels = int(case.split("/")[1])
            out.append(
                f"| {levels} | {levels * (levels - 1) // 2:,} "
                f"| {fmt(get('product', case)['ns_elem'], 1)} "
                f"| {fmt(get('identity', case)['ns_elem'], 1)} "
                f"| {fmt(get('engine', case)['ns_elem'], 1)} "
                f"| {fmt(get('floor', case)['ns_elem'], 1)} "
                f"| {fmt(get('least', case)['ns_elem'], 1)} |")
        out.append("")

    shared = [c for c in cases_in_order(native) if c.startswith("shared_dag/")]
    if shared:
        out.append("### Shared arrays (a = [a, a], repeated)\n")
        out.append("Sharing is not a cycle: every path through the shared "
                   "arrays is converted on its own, so d doublings convert "
                   "2^(d+1) − 1 arrays. The cost per converted array stays "
                   "flat; the total doubles with every level. The bound of "
                   f"{bridge_bounds.power_of_two(BOUNDS['kMaxEventElements'])} "
                   "elements per message stops a page from asking for "
                   "more.\n")
        out.append("| doublings | arrays converted | product µs "
                   "| product ns/array | cycle check ns/array "
                   "| engine ns/array | floor ns/array |")
        out.append("|---|---|---|---|---|---|---|")
        for case in shared:
            if any("error" in get(p, case) or not get(p, case) for p in
                   ("product", "identity", "engine", "floor")):
                continue
            p = get("product", case)
            d = int(case.split("/")[1])
            out.append(f"| {d} | {(2 << d) - 1:,} | {fmt(p['us'])} "
                       f"| {fmt(p['ns_elem'], 1)} "
                       f"| {fmt(get('identity', case)['ns_elem'], 1)} "
                       f"| {fmt(get('engine', case)['ns_elem'], 1)} "
                       f"| {fmt(get('floor', case)['ns_elem'], 1)} |")
        out.append("")
    return out


def whole_path_section(whole):
    out = ["## Whole path: page call to the host's handler, both ways\n"]
    out.append(
        "Per event, wall time, median of "
        f"{whole['rounds']} interleaved round(s), through the real executable "
        "under the stand-in's host side. *values*: "
        "`uCef.triggerEvent('e', args)`, the host kit's dispatcher, the "
        "handler given the arguments. *JSON text*: "
        "`uCef.triggerEvent('e', [JSON.stringify(args)])`, the same "
        "dispatcher, the handler decoding the text with "
        "`hostkit::DecodeJsonArgument` (`CefParseJSON`). Before timing, each "
        "way's handler is checked to hold the payload.\n")
    out.append("| case | elements | values µs | JSON text µs "
               "| JSON text / values | JSON text |")
    out.append("|---|---|---|---|---|---|")
    for c in whole["cases"]:
        if c.get("error"):
            out.append(f"| {c['case']} | not measured: {c['error']} |||||")
            continue
        out.append(f"| {c['case']} | {c['elements']:,} {c['unit']} "
                   f"| {fmt(c['values_us'])} | {fmt(c['json_us'])} "
                   f"| {c['json_us'] / c['values_us']:.2f} "
                   f"| {c['json_text_bytes']:,} bytes |")
    if whole.get("error"):
        out.append(f"\nThe run stopped early: {whole['error']}")
    out.append("")
    return out


def page_section(page):
    out = ["## Page side: uCef.callFunction against JSON.parse alone\n"]
    out.append(
        f"Node {page['node']} (V8 {page['v8']}), median of {page['rounds']} "
        f"interleaved rounds, "
        f"{'heap collected before every round' if page.get('collected') else 'no collection between rounds'}. "
        f"Target: at most {PAGE_TARGET} at 64 KB and 1 MB.\n")
    out.append("| callbacks | text | bytes | JSON.parse µs | callFunction µs "
               "| ratio | target |")
    out.append("|---|---|---|---|---|---|---|")
    for r in page["results"]:
        if not page_target_applies(r):
            verdict = "(none)"
        else:
            verdict = "met" if r["ratio"] <= PAGE_TARGET else "**missed**"
        out.append(f"| {r['callbacks']} | {r['size']} | {r['text_bytes']:,} "
                   f"| {fmt(r['parse_ns'] / 1e3)} "
                   f"| {fmt(r['dispatch_ns'] / 1e3)} | {r['ratio']:.3f} "
                   f"| {verdict} |")
    out.append("")
    return out


def figure_rows(rows, headings):
    """A table of a run's rows: each its figure, its value and, under the
    third heading, its row's entry of that name (empty where it has none)."""
    third = headings[2]
    out = ["| " + " | ".join(headings) + " |", "|---|---|---|"]
    for row in rows:
        out.append(f"| {row['figure']} | {row['value']} "
                   f"| {row.get(third, '')} |")
    out.append("")
    return out


def memory_section(memory):
    out = ["## Memory: events through the real executable\n"]
    if memory is None:
        out.append("Not run: the render-process host was not available.\n")
        return out
    out.append(memory.get("description", "") + "\n")
    out += figure_rows(memory["rows"], ("figure", "value", "target"))
    return out


def hostile_section(hostile):
    out = ["## Memory peaks for hostile input\n"]
    if hostile is None:
        out.append("Not run.\n")
        return out
    out.append(hostile.get("description", "") + " One event carries at most "
               f"{BOUNDS['kMaxEventBytes']:,} bytes "
               "(`bridge_bounds::kMaxEventBytes`).\n")
    out += figure_rows(hostile["rows"], ("input", "peak", "outcome"))
    return out


def targets_section(native, page, memory):
    """Each target once: met, or missed with the figure that says why."""
    out = ["## Targets\n", "| target | verdict |", "|---|---|"]
    if native:
        figures = native_figures(native)
        misses, met = [], 0
        for case in cases_in_order(native):
            f = {p: figures.get((p, case), {}) for p in
                 ("product", "engine", "floor", "identity", "least")}
            if any("error" in v or not v for v in f.values()):
                misses.append(f"{case}: not measured")
                continue
            ratio = (f["product"]["us"] - f["identity"]["us"]) / (
                f["engine"]["us"] + f["floor"]["us"])
            if ratio <= NATIVE_TARGET:
                met += 1
                continue
            to_least = f["product"]["us"] / f["least"]["us"]
            misses.append(
                f"{case} at {ratio:.2f}, product / least {to_least:.2f}" +
                ("" if to_least <= LEAST_MARGIN else " **above least**"))
        verdict = f"met for {met} of {met + len(misses)} payloads"
        if misses:
            verdict += ("; missed for " + "; ".join(misses) +
                        f". Where product / least is at most {LEAST_MARGIN}, "
                        "the simplest one-pass conversion over CEF's API "
                        "costs as much, within the drift between runs "
                        "(product / least moves by about ±20 % from run to "
                        "run for the same payload): the remainder is reading "
                        "and building in one pass, which engine and floor, "
                        "measured apart, do not show (*Costs removed from "
                        "the product*)")
        out.append(f"| native path: product − cycle check ≤ {NATIVE_TARGET} "
                   f"× (engine + floor) | {verdict} |")
        growth = []
        for title, small, large, targeted in GROWTH:
            a = figures.get(("product", small), {})
            b = figures.get(("product", large), {})
            if not targeted or not a.get("ns_elem") or not b.get("ns_elem"):
                continue
            ratio = b["ns_elem"] / a["ns_elem"]
            growth.append(f"{title} {ratio:.2f} "
                          f"{'met' if ratio <= GROWTH_TARGET else '**missed**'}")
        out.append(f"| growth per element, 100,000 against 1,000: ≤ "
                   f"{GROWTH_TARGET} | {'; '.join(growth)} |")
        peer = sum(1 for c in cases_in_order(native)
                   if figures.get(("peer_parse", c), {}).get("us"))
        out.append(f"| peer line (JSON.stringify, one string, CefParseJSON) "
                   f"| {peer} payloads, in the peer table |")
    if page:
        rows = [f"{r['callbacks']} callback(s) at {r['size']} {r['ratio']:.3f}"
                f" {'met' if r['ratio'] <= PAGE_TARGET else '**missed**'}"
                for r in page["results"] if page_target_applies(r)]
        out.append(f"| page side: uCef.callFunction ≤ {PAGE_TARGET} × "
                   f"JSON.parse at 64 KB and 1 MB | {'; '.join(rows)} |")
    if memory:
        values = {row["figure"]: row["value"] for row in memory["rows"]}
        for title in ("page to host", "round trip"):
            grown = mb(values.get(f"{title}: peak resident size, end − start"))
            later = [v for k, v in values.items()
                     if k.startswith(f"{title}: peak resident size, over")]
            if grown is None:
                out.append(f"| memory, {title}: ≤ +2 MB | not measured |")
                continue
            verdict = f"{grown:+.2f} MB"
            if grown <= 2:
                verdict += " met"
            else:
                verdict += (" **missed**; over the further 100,000 events "
                            f"{later[0] if later else '-'}; *Where the "
                            "renderer's memory goes* gives what was measured "
                            "to find where")
            out.append(f"| memory through the executable, {title}: ≤ +2 MB "
                       f"over 100,000 events after a warm-up of 100,000 "
                       f"| {verdict} |")
        live = values.get(
            "in process: live stand-in objects after the browser closed")
        out.append(f"| zero live stand-in objects after the browser closes "
                   f"| {live} {'met' if live == '0' else '**missed**'} |")
    out.append("")
    return out


def fuzz_section(fuzz):
    out = [FUZZ_HEADING + ": last long run (tools/fuzz.sh)\n"]
    if fuzz is None:
        out.append("No long run recorded yet.\n")
        return out
    out.append(f"{fuzz['seconds']} s per target, {fuzz['jobs']} job(s), "
               f"{fuzz['date']}, commit {fuzz['commit']}.\n")
    out.append("| target | executions | exec/s | coverage (edges) "
               "| features | corpus | findings |")
    out.append("|---|---|---|---|---|---|---|")
    for t in fuzz["targets"]:
        out.append(f"| {t['target']} | {t['executions']:,} | {t['exec_per_s']:,} "
                   f"| {t['coverage']:,} | {t['features']:,} "
                   f"| {t['corpus']:,} | {t['findings']} |")
    out.append("")
    return out


def machine_section(machine):
    out = ["## Machine\n", "| | |", "|---|---|"]
    for key, value in machine.items():
        out.append(f"| {key} | {value} |")
    out.append("")
    return out


FUZZ_HEADING = "## Fuzzing"


def update_fuzz_section():
    target = os.path.join(HERE, "results.md")
    text = open(target).read() if os.path.exists(target) else \
        "# Benchmark results\n\n"
    head = text.split(FUZZ_HEADING, 1)[0].rstrip() + "\n\n"
    section = "\n".join(fuzz_section(load(FUZZ_DIR, "fuzz-run.json")))
    with open(target, "w") as f:
        f.write(head + section)
    print(section)


REQUESTS_HEADING = "## Requests and answers through the real executable"


def size_name(size):
    """1024 as 1 KB, 1048576 as 1 MB."""
    for unit, name in ((1 << 20, "MB"), (1 << 10, "KB")):
        if size >= unit and size % unit == 0:
            return f"{size // unit} {name}"
    return f"{size} bytes"


def requests_section(requests, run=None):
    """Round trip, throughput and memory of script/requests.js and the
    kit's RequestRouter."""
    out = [REQUESTS_HEADING + "\n"]
    if run:
        out.append(f"From a run of `bramble_requests_bench` alone: {run}.\n")
    out.append(
        requests.get("description", "") + ". Round trip: a page awaiting "
        f"{requests['requests']:,} requests one after another, page call to "
        "promise settled, timed between the handler's calls; beside it one "
        "plain event each way (the host's `DeliverEvent`, the page's "
        "`uCef.triggerEvent` back). Both include the stand-in's message "
        "loop (`CefDoMessageLoopWork`) and its channel, which stand for "
        "CEF's IPC.\n")
    floor = requests.get("socket_floor")
    if floor:
        out.append(
            f"The floor, measured in the same run before the browser "
            f"starts: a {floor['bytes']}-byte message and its echo over a "
            "Unix stream socket between two processes, each waiting in "
            f"`poll`: median {fmt(floor['median_us'])} µs. The ratios are to "
            "it.\n")
    out.append("| path | median µs | 99th percentile µs | samples | "
               "median / floor |")
    out.append("|---|---|---|---|---|")
    for key, ratio, title in (
            ("request_round_trip", "request_to_floor",
             "request, page to answer"),
            ("event_each_way", "event_to_floor", "one plain event each way")):
        r = requests[key]
        times = (f"{fmt(requests[ratio], 2)}×" if ratio in requests
                 else "not measured")
        out.append(f"| {title} | {fmt(r['median_us'])} | {fmt(r['p99_us'])} "
                   f"| {r['samples']:,} | {times} |")
    out.append("")
    out.append("| requests in flight | requests | requests per second | "
               "µs per request | per request / floor |")
    out.append("|---|---|---|---|---|")
    for row in requests["in_flight"]:
        per_us = 1e6 / row["per_second"] if row["per_second"] else 0
        times = (f"{fmt(per_us / floor['median_us'], 2)}×" if floor
                 else "not measured")
        out.append(f"| {row['in_flight']} | {row['requests']:,} "
                   f"| {row['per_second']:,.0f} | {fmt(per_us)} | {times} |")
    out.append("")
    answers = requests.get("answers")
    if answers:
        out.append(
            "Answers of growing size: one request after another whose "
            "handler answers one ASCII string of that many units, built by "
            "the kit, carried, compiled and read by the page; the time per "
            "request over the answer's size.\n")
        out.append("| answer | median µs | ns a byte | samples |")
        out.append("|---|---|---|---|")
        for row in answers:
            out.append(f"| {size_name(row['bytes'])} | "
                       f"{fmt(row['median_us'])} | "
                       f"{fmt(row['ns_per_byte'], 2)} | {row['samples']} |")
        out.append("")
    out.append(
        f"A pending request, {requests['pending']} held at once (the page's "
        f"bound): {fmt(requests['host_bytes_per_pending'], 0)} bytes of the "
        "host's heap each (the router's entry and the `Reply`), and "
        f"{fmt(requests['renderer_bytes_per_pending'] / 1024, 1)} KiB of the "
        "render process's resident size each (the promise, its entry and "
        "its share of the engine's heap; rough, as resident size moves by "
        "whole pages and the heap grows in steps: from run to run it varies "
        "by up to an order of magnitude).\n")
    out.append(
        "Published figures to set beside these, from other engines on other "
        "machines, as context rather than targets: Electron's "
        "`ipcRenderer.invoke` round trip about 0.2 ms; WebView2's "
        "`ExecuteScript` at most about 250 calls a second.\n")
    if not requests.get("complete", True) or requests.get("problems"):
        out.append(f"The run was incomplete or reported "
                   f"{requests.get('problems', 0)} problems.\n")
    return out


def update_requests_section(path):
    target = os.path.join(HERE, "results.md")
    text = open(target).read()
    requests = json.load(open(path))
    run = requests.get("run", "")
    section = "\n".join(requests_section(requests, run)) + "\n"
    if REQUESTS_HEADING in text:
        head, rest = text.split(REQUESTS_HEADING, 1)
        after = rest.split("\n## ", 1)
        tail = "## " + after[1] if len(after) > 1 else ""
        text = head + section + tail
    else:
        head, rest = text.split(FUZZ_HEADING, 1)
        text = head + section + FUZZ_HEADING + rest
    with open(target, "w") as f:
        f.write(text)
    print(section)


def answer_shape_section(shape):
    """Compile and run of an answer's script in V8, by its shape."""
    out = ["## The answer script's shape (V8)\n",
           f"`bench/page/answer_shape_bench.js` in node {shape['node']} "
           f"(V8 {shape['v8']}): a fresh script a run, compiled and run in a "
           "context whose `uCef.callFunction` reads its call. *literal* is "
           "the kit's script, the call text in a printable-ASCII string "
           "literal read by `JSON.parse`; *raw* the same literal with "
           "non-ASCII units left as they are; *object* the call as an "
           "object literal, no `JSON.parse`. The answers hold strings with "
           "non-ASCII letters and numbers.\n",
           "| answer | call text | literal µs | raw µs | object µs |",
           "| --- | ---: | ---: | ---: | ---: |"]
    for r in shape["results"]:
        out.append(f"| {r['size']} | {r['text_bytes']:,} | "
                   f"{fmt(r['literal_us'])} | {fmt(r['raw_us'])} | "
                   f"{fmt(r['object_us'])} |")
    out.append("")
    return out


def json_reader_section(reader):
    """MB a second of the stand-in's CefParseJSON on hostile texts."""
    out = ["## JSON reader (stand-in, CefParseJSON)\n",
           "`bramble_json_reader_bench`: CefParseJSON, which the host kit's "
           "`DecodeJsonArgument` uses, on texts of nested lists, "
           "dictionaries and numbers of 1 MiB and 64 MiB, one parse each, "
           "the value tree's release included. Linear reading keeps MB/s "
           "the same as the text grows.\n",
           "| case | text | time | MB/s |",
           "| --- | ---: | ---: | ---: |"]
    for entry in reader["benchmarks"]:
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[
            entry["time_unit"]]
        size = 1 << int(entry["name"].split("/")[2])
        out.append(f"| {entry.get('label', entry['name'])} "
                   f"| {size_name(size).replace('B', 'iB')} "
                   f"| {entry['real_time'] * scale:,.0f} ms "
                   f"| {entry.get('bytes_per_second', 0) / 1e6:.1f} |")
    out.append("")
    return out


def page_reader_section(reader):
    """Time against document size for the stand-in browser's page reader."""
    out = ["## Page reader (stand-in browser, UI thread)\n",
           "`bramble_page_reader_bench`: ReadHtmlDocument on the inputs "
           "that once made it quadratic, a page with a noscript (once two "
           "parses), and a nesting it refuses. Linear "
           "reading keeps MB/s the same as the document grows; `BigO` is "
           "Google Benchmark's fit.\n",
           "| case | document | time | MB/s | scripts |",
           "| --- | ---: | ---: | ---: | ---: |"]
    median = any(b.get("aggregate_name") == "median"
                 for b in reader["benchmarks"])
    for entry in reader["benchmarks"]:
        name = entry["name"]
        if entry.get("aggregate_name") == "BigO":
            out.append(f"| {name} | | {entry.get('cpu_coefficient', 0):.1f} "
                       f"ns × {entry.get('big_o', '')} | | |")
            continue
        if median and entry.get("aggregate_name") != "median":
            continue
        if entry.get("aggregate_name") not in (None, "median"):
            continue
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[
            entry["time_unit"]]
        size = entry.get("document_bytes", 0)
        out.append(f"| {name.replace('_median', '')} | {size / 1e6:.2f} MB "
                   f"| {entry['cpu_time'] * scale:.1f} ms "
                   f"| {entry.get('bytes_per_second', 0) / 1e6:.1f} "
                   f"| {entry.get('scripts', 0):.0f} |")
    out.append("")
    return out


def main():
    if sys.argv[1:] == ["--update-fuzz"]:
        update_fuzz_section()
        return
    if len(sys.argv) == 3 and sys.argv[1] == "--update-requests":
        update_requests_section(sys.argv[2])
        return
    run_dir = sys.argv[1]
    target = sys.argv[2] if len(sys.argv) > 2 else os.path.join(
        HERE, "results.md")
    machine = load(run_dir, "machine.json") or {}
    native = load(run_dir, "native.json")
    page = load(run_dir, "page.json")
    memory = load(run_dir, "memory.json")
    whole = load(run_dir, "whole_path.json")
    hostile = load(run_dir, "hostile.json")
    reader = load(run_dir, "page_reader.json")
    json_reader = load(run_dir, "json_reader.json")
    answer_shape = load(run_dir, "answer_shape.json")
    requests = load(run_dir, "requests.json")
    fuzz = load(FUZZ_DIR, "fuzz-run.json")

    out = ["# Benchmark results\n",
           "Written by `tools/bench.sh`; "
           "[docs/benchmarks.md](../docs/benchmarks.md) explains how to read "
           "the figures. Figures are from one machine and one run: compare "
           "ratios, not absolute times, across machines.\n"]
    out += machine_section(machine)
    out += targets_section(native, page, memory)
    out += chart_section(target)
    if native:
        out += native_section(native)
    if whole:
        out += whole_path_section(whole)
    if page:
        out += page_section(page)
    out += memory_section(memory)
    notes = os.path.join(HERE, "memory-notes.md")
    if memory is not None and os.path.exists(notes):
        with open(notes) as f:
            out.append(f.read().rstrip() + "\n")
    out += hostile_section(hostile)
    if reader:
        out += page_reader_section(reader)
    if json_reader:
        out += json_reader_section(json_reader)
    if requests:
        out += requests_section(requests)
    if answer_shape:
        out += answer_shape_section(answer_shape)
    changes = os.path.join(HERE, "product-changes.md")
    if os.path.exists(changes):
        with open(changes) as f:
            out.append(f.read().rstrip() + "\n")
    out += fuzz_section(fuzz)

    text = "\n".join(out)
    with open(target, "w") as f:
        f.write(text)
    print(text)


if __name__ == "__main__":
    main()
