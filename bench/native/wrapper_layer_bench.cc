// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// What CEF's C API wrappers add at the CefV8Value boundary, timed alone:
// the two wrappers of one value the product receives, and the userfree
// string a GetStringValue of 100 characters goes through. The stand-in pays
// both inside every path of the native benchmark (wrapper_layer.h).
#include "bench/native/wrapper_layer_bench.h"

#include <string>

#include <benchmark/benchmark.h>

#include "cefsim/test_api/wrapper_layer.h"

namespace bench {
namespace {

void Value(benchmark::State& state) {
  for (auto _ : state) {
    cefsim::internal::CrossingWrappers wrappers;
    benchmark::DoNotOptimize(&wrappers);
  }
}

void String100(benchmark::State& state) {
  const CefString value(std::u16string(100, u'x'));
  for (auto _ : state) {
    CefString received = cefsim::internal::CrossToApplication(value);
    benchmark::DoNotOptimize(received.c_str());
  }
}

// What the same string cost before the layer: one copy.
void String100Copy(benchmark::State& state) {
  const CefString value(std::u16string(100, u'x'));
  for (auto _ : state) {
    CefString received = value;
    benchmark::DoNotOptimize(received.c_str());
  }
}

}  // namespace

void RegisterWrapperLayer() {
  benchmark::RegisterBenchmark("wrapper_layer/value", Value)
      ->Unit(benchmark::kNanosecond);
  benchmark::RegisterBenchmark("wrapper_layer/string_100", String100)
      ->Unit(benchmark::kNanosecond);
  benchmark::RegisterBenchmark("wrapper_layer/string_100_copy", String100Copy)
      ->Unit(benchmark::kNanosecond);
}

}  // namespace bench
