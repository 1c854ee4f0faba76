// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "tests/subprocess/support/bridge_fixture.h"

#include "cefsim/test_api/browser.h"
#include "cefsim/test_api/counters.h"
#include "tests/subprocess/support/value_text.h"

namespace testing_support {

BridgeTest::BridgeTest() = default;
BridgeTest::~BridgeTest() = default;

void BridgeTest::SetUp() {
  ASSERT_EQ(cefsim::LiveObjectCount(), 0) << "an earlier test leaked";
  app_ = new bramble_app();
  renderer_ = std::make_unique<cefsim::InProcessRenderer>(app_);
}

void BridgeTest::TearDown() {
  Leave();
  renderer_.reset();
  app_ = nullptr;
  EXPECT_EQ(cefsim::LiveObjectCount(), 0)
      << "stand-in objects still referenced after the test";
}

CefRefPtr<CefBrowser> BridgeTest::OpenBrowser(int subframes,
                                              cefsim::MainFrame main_frame) {
  // The pages are files, in a browser process that the host gave
  // --allow-file-access-from-files, as the host guide asks.
  cefsim::WebPreferences web_preferences;
  web_preferences.allow_file_access_from_file_urls = true;
  return renderer_->OpenBrowser("file:///page.html", subframes, main_frame,
                                web_preferences);
}

CefRefPtr<CefFrame> BridgeTest::SubFrame(CefRefPtr<CefBrowser> browser,
                                         int index) {
  auto* stand_in = dynamic_cast<cefsim::Browser*>(browser.get());
  const size_t position = static_cast<size_t>(index) + 1;
  if (!stand_in || position >= stand_in->frames().size()) {
    ADD_FAILURE() << "no sub-frame " << index;
    return nullptr;
  }
  return stand_in->frames()[position];
}

void BridgeTest::Reload(CefRefPtr<CefFrame> frame) {
  renderer_->Reload(frame);
}

// CEF's path: the script's result is never turned into text.
std::string BridgeTest::Run(CefRefPtr<CefFrame> frame,
                            const std::string& code) {
  cefsim::Frame* stand_in = cefsim::AsStandInFrame(frame);
  if (!stand_in)
    return "not a stand-in frame";
  stand_in->ExecuteJavaScript(code, stand_in->GetURL(), 1);
  const cefsim::ScriptResult& result = stand_in->last_script_result();
  if (result.ok)
    return "";
  return result.exception.empty() ? "(failed without a message)"
                                  : result.exception;
}

CefRefPtr<CefV8Value> BridgeTest::Eval(CefRefPtr<CefFrame> frame,
                                       const std::string& code) {
  CefRefPtr<CefV8Context> context = frame->GetV8Context();
  if (!context) {
    ADD_FAILURE() << "the frame has no script context";
    return nullptr;
  }
  context->Enter();
  entered_.push_back(context);
  CefRefPtr<CefV8Value> value;
  CefRefPtr<CefV8Exception> exception;
  if (!context->Eval(code, CefString(), 1, value, exception)) {
    ADD_FAILURE() << code << " threw: "
                  << (exception ? exception->GetMessage().ToString() : "?");
  }
  return value;
}

void BridgeTest::Leave() {
  while (!entered_.empty()) {
    entered_.back()->Exit();
    entered_.pop_back();
  }
}

std::vector<std::string> BridgeTest::TakeSent(CefRefPtr<CefFrame> frame) {
  std::vector<std::string> texts;
  for (const CefRefPtr<CefProcessMessage>& message : TakeSentMessages(frame))
    texts.push_back(MessageText(message));
  return texts;
}

std::vector<CefRefPtr<CefProcessMessage>> BridgeTest::TakeSentMessages(
    CefRefPtr<CefFrame> frame) {
  std::vector<CefRefPtr<CefProcessMessage>> messages;
  for (const cefsim::SentMessage& sent :
       renderer_->sent().TakeSentThrough(frame)) {
    EXPECT_EQ(sent.target, PID_BROWSER);
    messages.push_back(sent.message);
  }
  return messages;
}

int BridgeTest::RefCount(CefFrame* frame) {
  cefsim::Frame* stand_in = dynamic_cast<cefsim::Frame*>(frame);
  return stand_in ? stand_in->ref_count() : -1;
}

void PageBridgeTest::SetUp() {
  BridgeTest::SetUp();
  browser_ = OpenBrowser();
  main_ = browser_->GetMainFrame();
}

void PageBridgeTest::TearDown() {
  main_ = nullptr;
  browser_ = nullptr;
  BridgeTest::TearDown();
}

void SubFrameBridgeTest::SetUp() {
  BridgeTest::SetUp();
  browser_ = OpenBrowser(1);
  main_ = browser_->GetMainFrame();
  sub_ = SubFrame(browser_, 0);
}

void SubFrameBridgeTest::TearDown() {
  sub_ = nullptr;
  main_ = nullptr;
  browser_ = nullptr;
  BridgeTest::TearDown();
}

}  // namespace testing_support
