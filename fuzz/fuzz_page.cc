#include "fuzz/fuzz_page.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz {

FuzzPage& FuzzPage::Get() {
  // Never destroyed: the engine's world lives for the whole run.
  static FuzzPage* page = new FuzzPage();
  return *page;
}

FuzzPage::FuzzPage()
    : app_(new bramble_app()),
      process_(std::make_unique<cefsim::RenderProcess>(app_)) {
  process_->Start();
  browser_ = process_->CreateBrowser(0);
  Reload();
}

cefsim::ScriptResult FuzzPage::Run(const std::string& code) {
  constexpr int kRunsPerContext = 1000;
  if (++runs_ % kRunsPerContext == 0)
    Reload();
  return process_->ExecuteJavaScript(browser_->main_frame(), code);
}

std::vector<CefRefPtr<CefProcessMessage>> FuzzPage::TakeSent() {
  std::vector<CefRefPtr<CefProcessMessage>> messages;
  for (const cefsim::SentMessage& sent : sent_.Take()) {
    Check(sent.target == PID_BROWSER, "a message not to the browser", "");
    Check(sent.frame == browser_->GetMainFrame(),
          "a message not through the main frame", "");
    messages.push_back(sent.message);
  }
  return messages;
}

// The context is made now rather than by the next input's script (contexts
// are made lazily), so that what an input leaves behind is counted from it.
void FuzzPage::Reload() {
  process_->LoadFrame(browser_->main_frame(), "file:///fuzz.html");
  browser_->main_frame()->GetV8Context();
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
