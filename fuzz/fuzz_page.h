// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// One page of the CEF stand-in's render process with the product's
// application object, made once per fuzzer process: inputs run as page
// scripts in its main frame.
#ifndef FUZZ_FUZZ_PAGE_H_
#define FUZZ_FUZZ_PAGE_H_

#include <memory>
#include <string>
#include <vector>

#include "app/bramble_app.h"
#include "cefsim/test_api/in_process_renderer.h"

namespace fuzz {

class FuzzPage {
 public:
  static FuzzPage& Get();

  // Every so many runs the page is loaded again first: the old context's
  // world and its garbage go, which bounds the memory of a long run.
  cefsim::ScriptResult Run(const std::string& code);
  // The messages sent since the last call; none is kept afterwards.
  std::vector<CefRefPtr<CefProcessMessage>> TakeSent();
  // A fresh script context, so that no input sees what an earlier one left.
  void Reload();

 private:
  FuzzPage();

  cefsim::InProcessRenderer renderer_;
  CefRefPtr<cefsim::Browser> browser_;
  int runs_ = 0;
};

// Aborts with |what| (and the script) when |ok| is false: libFuzzer records
// the input as a crash.
void Check(bool ok, const char* what, const std::string& script);

}  // namespace fuzz

#endif  // FUZZ_FUZZ_PAGE_H_
