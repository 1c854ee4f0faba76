// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "fuzz/fuzz_page.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz {

FuzzPage& FuzzPage::Get() {
  // Never destroyed: the engine's world lives for the whole run.
  static FuzzPage* page = new FuzzPage();
  return *page;
}

// The context is made on load rather than by the first input's script
// (contexts are made lazily), so that what an input leaves behind is counted
// from it.
FuzzPage::FuzzPage()
    : renderer_(new bramble_app()),
      browser_(renderer_.OpenBrowser("file:///fuzz.html")) {}

cefsim::ScriptResult FuzzPage::Run(const std::string& code) {
  constexpr int kRunsPerContext = 1000;
  if (++runs_ % kRunsPerContext == 0)
    Reload();
  return renderer_.Run(browser_->main_frame(), code);
}

std::vector<CefRefPtr<CefProcessMessage>> FuzzPage::TakeSent() {
  std::vector<CefRefPtr<CefProcessMessage>> messages;
  for (const cefsim::SentMessage& sent : renderer_.sent().Take()) {
    Check(sent.target == PID_BROWSER, "a message not to the browser", "");
    Check(sent.frame == browser_->GetMainFrame(),
          "a message not through the main frame", "");
    messages.push_back(sent.message);
  }
  return messages;
}

void FuzzPage::Reload() {
  renderer_.Reload(browser_->main_frame());
}

void Check(bool ok, const char* what, const std::string& script) {
  if (ok)
    return;
  std::fprintf(stderr, "FAILED: %s\n--- script ---\n%s\n--------------\n", what,
               script.c_str());
  std::abort();
}

}  // namespace fuzz

// The page's isolate lives for the whole run, and V8 keeps the bookkeeping
// of its heap (slot sets and the like) in its own mapped pages, which
// LeakSanitizer does not scan: what only those pages point to looks leaked
// at exit. The harnesses count the stand-in's objects themselves after
// every input.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libnode.so\n";
}
