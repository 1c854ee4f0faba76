// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The stand-in's JSON reader (CefParseJSON, which the host kit's
// DecodeJsonArgument uses) in MB a second, for texts a hostile page can
// send: nested lists, dictionaries and numbers, up to 64 MiB. Its time must
// grow with the text's size, not faster.
#include <string>

#include "benchmark/benchmark.h"
#include "include/cef_parser.h"

namespace {

// |unit| repeated inside one list until the text is about |bytes| long.
std::string ListOf(const std::string& unit, size_t bytes) {
  std::string text = "[";
  text.reserve(bytes + unit.size() + 2);
  while (text.size() < bytes) {
    text += unit;
    text += ',';
  }
  text.back() = ']';
  return text;
}

std::string Text(int kind, size_t bytes) {
  switch (kind) {
    case 0:  // Lists ten deep, side by side.
      return ListOf("[[[[[[[[[[1,2],3],4],5],6],7],8],9],0],1]", bytes);
    case 1:
      return ListOf("{\"a\":{\"b\":{\"c\":[1,\"x\"]}},\"d\":true}", bytes);
    default:
      return ListOf("-12345.678e-3,42,0.5", bytes);
  }
}

void BM_ParseJson(benchmark::State& state) {
  const std::string text =
      Text(static_cast<int>(state.range(0)), size_t{1} << state.range(1));
  for (auto _ : state) {
    CefRefPtr<CefValue> value =
        CefParseJSON(text.data(), text.size(), JSON_PARSER_RFC);
    if (!value)
      state.SkipWithError("the text did not parse");
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
  state.SetLabel(state.range(0) == 0   ? "nested lists"
                 : state.range(0) == 1 ? "dictionaries"
                                       : "numbers");
}
BENCHMARK(BM_ParseJson)
    ->ArgsProduct({{0, 1, 2}, {20, 26}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
