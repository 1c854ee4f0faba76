// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "bench/support/bench_page.h"

#include "include/internal/cef_string.h"

namespace bench {

std::u16string Utf16(const std::string& text) {
  return CefString(text).ToString16();
}

BenchPage StartBenchPage(host::RendererHost& host,
                         const host::RendererOptions& options,
                         const std::string& script) {
  BenchPage page;
  if (!host.Start(options)) {
    page.error = "start: " + host.error() + " " + host.StandardError();
    return page;
  }
  CefRefPtr<host::RemoteBrowser> browser = host.CreateBrowser(0);
  if (!browser) {
    page.error = "create browser: " + host.error();
    return page;
  }
  CefRefPtr<CefFrame> frame = browser->frames()[0];
  if (!host.LoadPage(frame, u"https://bench.test/",
                     {{Utf16(script), u"page.js"}})) {
    page.error = "load: " + host.error();
    return page;
  }
  page.frame = frame;
  return page;
}

}  // namespace bench
