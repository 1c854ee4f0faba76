// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The page a renderer benchmark runs: the real executable started under the
// stand-in's host side, one browser, its main frame at https://bench.test/
// with the benchmark's script.
#ifndef BENCH_SUPPORT_BENCH_PAGE_H_
#define BENCH_SUPPORT_BENCH_PAGE_H_

#include <string>

#include "cefsim/host/renderer_host.h"
#include "include/cef_frame.h"

namespace bench {

// Text as the host's requests take it.
std::u16string Utf16(const std::string& text);

struct BenchPage {
  CefRefPtr<CefFrame> frame;  // Null when the page is not there.
  std::string error;          // Which step failed and why.
};

// Starts |host|'s renderer with |options| and loads |script| into the main
// frame of a new browser.
BenchPage StartBenchPage(host::RendererHost& host,
                         const host::RendererOptions& options,
                         const std::string& script);

}  // namespace bench

#endif  // BENCH_SUPPORT_BENCH_PAGE_H_
