// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// A document's last events: Blink's Document::DispatchUnloadEvents fires
// pagehide (a PageTransitionEvent, persisted false) and then unload at its
// window when its frame navigates (FrameLoader::DetachDocument), is removed
// or closes (LocalFrame::DetachImpl), the document's own before its
// sub-frames', with what the listeners queue run in between, and before
// the render-process handler hears that the context goes.
#include <string>
#include <vector>

#include "cefsim/test_api/console_messages.h"
#include "cefsim/test_api/render_process.h"
#include "gtest/gtest.h"
#include "tests/cefsim/test_app.h"

namespace cefsim_test {
namespace {

// Each document logs what its window hears, under a label of its own.
const char kListeners[] =
    "for (const type of ['pagehide', 'unload']) {"
    "  addEventListener(type, (e) => {"
    "    console.log([label, e.type, e.persisted, e.bubbles, e.cancelable,"
    "                 e.isTrusted, e.currentTarget === window].join(' '));"
    "    Promise.resolve().then(() => console.log(label + ' after ' + type));"
    "  });"
    "}";

class PageUnloadTest : public RenderProcessFixture {
 protected:
  void SetUp() override {
    RenderProcessFixture::SetUp();
    process_->Start();
    cefsim::SetConsoleMessageSink(
        [this](CefRefPtr<CefFrame>, const cefsim::ConsoleMessage& m) {
          log_.push_back(CefString(m.message).ToString());
        });
    app_->on_context_released = [this](CefRefPtr<CefFrame> frame,
                                       CefRefPtr<CefV8Context>) {
      log_.push_back("released " +
                     std::string(frame->IsMain() ? "main" : "sub"));
    };
  }

  void TearDown() override {
    cefsim::SetConsoleMessageSink(nullptr);
    browser_ = nullptr;
    RenderProcessFixture::TearDown();
  }

  // A main frame and one sub-frame, each with the listeners.
  void Open() {
    browser_ = process_->CreateBrowser(1);
    const char* labels[] = {"main", "sub"};
    for (size_t i = 0; i < 2; ++i) {
      CefRefPtr<cefsim::Frame> frame = browser_->frames()[i];
      process_->LoadFrame(frame, "https://page.test/");
      const cefsim::ScriptResult result = frame->EvaluateScript(
          std::string("var label = '") + labels[i] + "';" + kListeners,
          "https://page.test/t.js", 1);
      ASSERT_TRUE(result.ok) << result.exception;
    }
    log_.clear();
  }

  CefRefPtr<cefsim::Browser> browser_;
  std::vector<std::string> log_;
};

std::vector<std::string> Heard(const std::string& label) {
  return {label + " pagehide false true true true true",
          label + " after pagehide", label + " unload  false false true true",
          label + " after unload"};
}

std::vector<std::string> Joined(
    std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts)
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST_F(PageUnloadTest, ADocumentThatGoesHearsPagehideThenUnload) {
  // The main frame's next document: its own events, then those of the
  // sub-frames it leaves behind, each released once it has heard them.
  Open();
  process_->LoadFrame(browser_->GetMainFrame(), "https://page.test/next");
  EXPECT_EQ(
      log_,
      Joined(
          {Heard("main"), Heard("sub"), {"released sub"}, {"released main"}}));
  // The new document has no listeners (nor a context yet): nothing is
  // heard twice.
  log_.clear();
  process_->LoadFrame(browser_->GetMainFrame(), "https://page.test/third");
  EXPECT_EQ(log_, std::vector<std::string>{});
  browser_ = nullptr;

  // A sub-frame removed: only its document.
  Open();
  process_->RemoveFrame(browser_->frames()[1]);
  EXPECT_EQ(log_, Joined({Heard("sub"), {"released sub"}}));
  process_->CloseBrowser(browser_);
  browser_ = nullptr;

  // A closed browser: the main frame's document first, then the
  // sub-frame's, then the contexts go, sub-frames first.
  Open();
  process_->CloseBrowser(browser_);
  EXPECT_EQ(
      log_,
      Joined(
          {Heard("main"), Heard("sub"), {"released sub"}, {"released main"}}));
}

// A listener that throws is reported and the next one still runs; a removed
// listener hears nothing.
TEST_F(PageUnloadTest, ListenersThatThrowOrWereRemovedLeaveTheOthers) {
  browser_ = process_->CreateBrowser(0);
  CefRefPtr<cefsim::Frame> frame = browser_->main_frame();
  process_->LoadFrame(frame, "https://page.test/");
  const cefsim::ScriptResult result = frame->EvaluateScript(
      "const gone = () => console.log('removed one ran');"
      "addEventListener('pagehide', gone);"
      "addEventListener('pagehide', () => { throw new Error('in pagehide'); });"
      "addEventListener('pagehide', () => console.log('second ran'));"
      "removeEventListener('pagehide', gone);",
      "https://page.test/t.js", 1);
  ASSERT_TRUE(result.ok) << result.exception;
  process_->set_uncaught_exception_observer(
      [this](CefRefPtr<CefFrame>, CefRefPtr<CefV8Exception> exception) {
        log_.push_back("uncaught " + exception->GetMessage().ToString());
      });
  log_.clear();
  process_->CloseBrowser(browser_);
  process_->set_uncaught_exception_observer(nullptr);
  EXPECT_EQ(log_, (std::vector<std::string>{"uncaught Uncaught Error: in "
                                            "pagehide",
                                            "second ran", "released main"}));
}

}  // namespace
}  // namespace cefsim_test
