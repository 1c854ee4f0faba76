// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The stand-in browser's page reader, which runs on the browser's UI
// thread: its time must grow with the document's size, not faster. The
// cases are the inputs that once made it quadratic (entities searched
// again after every '&', each script's line counted from the start) and a
// nesting deep enough to make HTML tree building quadratic, which the
// reader refuses after a linear scan.
#include <cstdint>
#include <string>

#include "benchmark/benchmark.h"
#include "cefsim/browser/html_document.h"

namespace {

std::string Repeat(const std::string& unit, size_t count) {
  std::string out;
  out.reserve(unit.size() * count);
  for (size_t i = 0; i < count; ++i)
    out += unit;
  return out;
}

void Read(benchmark::State& state, const std::string& document) {
  size_t scripts = 0;
  for (auto _ : state) {
    const cefsim::browser::HtmlDocument read =
        cefsim::browser::ReadHtmlDocument(document);
    scripts = read.scripts.size();
    benchmark::DoNotOptimize(scripts);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(document.size()));
  state.SetComplexityN(static_cast<int64_t>(document.size()));
  state.counters["scripts"] = static_cast<double>(scripts);
  state.counters["document_bytes"] = static_cast<double>(document.size());
}

// Bare '&' in an attribute value and in text: KiB of each.
void BM_Ampersands(benchmark::State& state) {
  const std::string run(static_cast<size_t>(state.range(0)) * 512, '&');
  Read(state, "<script src=\"" + run + "\"></script><p>" + run);
}
BENCHMARK(BM_Ampersands)->Arg(160)->Arg(640)->Arg(2560)->Complexity();

// |count| scripts, each after 5,000 bytes of lines: 4,000 make 20 MB.
std::string ScriptsPage(int64_t count) {
  const std::string filler = Repeat(std::string(49, 'x') + "\n", 100);
  return Repeat(filler + "<script>f();</script>\n", static_cast<size_t>(count));
}

void BM_ManyScripts(benchmark::State& state) {
  Read(state, ScriptsPage(state.range(0)));
}
BENCHMARK(BM_ManyScripts)
    ->Arg(250)
    ->Arg(1000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// The same page after one noscript, as pages with a fallback for readers
// without script have: its content is raw text to the reader. 14,000
// scripts make 70 MB.
void BM_PageWithNoscript(benchmark::State& state) {
  Read(state, "<noscript><p>Turn on JavaScript.</p></noscript>\n" +
                  ScriptsPage(state.range(0)));
}
BENCHMARK(BM_PageWithNoscript)
    ->Arg(250)
    ->Arg(4000)
    ->Arg(14000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// range(0) nested <div>s: refused, after a scan as long as the document.

void BM_DeepNesting(benchmark::State& state) {
  Read(state, Repeat("<div>", static_cast<size_t>(state.range(0))) +
                  "<script>f();</script>");
}
BENCHMARK(BM_DeepNesting)
    ->Arg(50000)
    ->Arg(200000)
    ->Arg(800000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// range(0) unclosed <noscript>s, each raw text to the end.
void BM_UnclosedNoscripts(benchmark::State& state) {
  Read(state, Repeat("<noscript><p>", static_cast<size_t>(state.range(0))) +
                  "<script>f();</script>");
}
BENCHMARK(BM_UnclosedNoscripts)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(80000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();
