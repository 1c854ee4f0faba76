// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// client.TriggerEvent to "TriggerClientEvent": the message format, where it
// is sent, and what happens without a browser to send it to.
#include "v8helpers/trigger_event_callback.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include/cef_browser.h"
#include "tests/subprocess/support/bridge_fixture.h"
#include "tests/subprocess/support/value_text.h"
#include "v8helpers/process_message.h"

namespace {

using testing_support::BridgeTest;

class TriggerEventCallbackTest : public BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    browser_ = OpenBrowser(2);
    main_ = browser_->GetMainFrame();
  }
  void TearDown() override {
    main_ = nullptr;
    browser_ = nullptr;
    BridgeTest::TearDown();
  }

  CefRefPtr<CefBrowser> browser_;
  CefRefPtr<CefFrame> main_;
};

TEST_F(TriggerEventCallbackTest, ScriptCallBecomesOneMessage) {
  struct Case {
    const char* call;
    const char* expected;  // Empty: nothing is sent.
  };
  const Case cases[] = {
      {"client.TriggerEvent('ping')",
       "TriggerClientEvent [string \"ping\", int 0]"},
      {"client.TriggerEvent('chat', 'hi', true)",
       "TriggerClientEvent [string \"chat\", int 2, string \"hi\", bool true]"},
      {"client.TriggerEvent('list', [1, [2]])",
       "TriggerClientEvent [string \"list\", int 1, list [double 1, list "
       "[double 2]]]"},
      {"client.TriggerEvent('kinds', null, undefined, {}, () => 1, 1.5, '')",
       "TriggerClientEvent [string \"kinds\", int 6, null, null, null, null, "
       "double 1.5, string \"\"]"},
      // A name that is not a string is its CEF string value: empty.
      {"client.TriggerEvent(5, 'x')",
       "TriggerClientEvent [string \"\", int 1, string \"x\"]"},
      {"client.TriggerEvent('\\u00e9v\\u00e9nement')",
       "TriggerClientEvent [string \"\u00e9v\u00e9nement\", int 0]"},
      {"client.TriggerEvent()", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    EXPECT_EQ(Run(main_, std::string("if (") + c.call +
                             " !== undefined) throw Error('result');"),
              "");
    const std::vector<std::string> sent = TakeSent(main_);
    if (*c.expected) {
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0], c.expected);
    } else {
      EXPECT_TRUE(sent.empty());
    }
  }
}

// Through the browser's main frame; a cross-site sub-frame's renderer has
// none (the main frame is remote there), so its events go through the
// sub-frame itself.
TEST_F(TriggerEventCallbackTest,
       EventsGoThroughTheMainFrameOrElseTheCallingFrame) {
  CefRefPtr<CefBrowser> cross_site = OpenBrowser(2, cefsim::MainFrame::kRemote);
  ASSERT_FALSE(cross_site->GetMainFrame());
  const std::vector<CefRefPtr<CefFrame>> frames = {
      main_, SubFrame(browser_, 0), SubFrame(browser_, 1),
      SubFrame(cross_site, 0), SubFrame(cross_site, 1)};
  struct Case {
    const char* label;
    size_t caller;   // Index into |frames|.
    size_t through;  // The one frame that sends.
  };
  const Case cases[] = {
      {"main frame", 0, 0},
      {"same-process sub-frame", 2, 0},
      {"cross-site sub-frame", 4, 4},
      {"another cross-site sub-frame", 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(Run(frames[c.caller], "client.TriggerEvent('ev', 1)"), "");
    for (size_t i = 0; i < frames.size(); ++i) {
      std::vector<std::string> expected;
      if (i == c.through)
        expected.push_back(
            "TriggerClientEvent [string \"ev\", int 1, double 1]");
      EXPECT_EQ(TakeSent(frames[i]), expected) << "frame " << i;
    }
  }
}

TEST_F(TriggerEventCallbackTest, EventsArriveOnePerCallInCallOrder) {
  EXPECT_EQ(Run(main_,
                "for (let i = 0; i < 10; ++i) "
                "client.TriggerEvent('tick', i);"),
            "");
  const std::vector<std::string> sent = TakeSent(main_);
  ASSERT_EQ(sent.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(sent[i], "TriggerClientEvent [string \"tick\", int 1, double " +
                           std::to_string(i) + "]");
  }
}

TEST_F(TriggerEventCallbackTest, CallLeavesReferenceCountsAsTheyWere) {
  CefRefPtr<CefFrame> sub = SubFrame(browser_, 0);
  const int sub_refs = RefCount(sub.get());
  const int main_refs = RefCount(main_.get());
  EXPECT_EQ(Run(sub, "client.TriggerEvent('x', [1], 'y')"), "");
  EXPECT_EQ(RefCount(sub.get()), sub_refs);
  // The fixture's record of the message holds the main frame's only extra
  // reference, and it goes with the record.
  EXPECT_EQ(TakeSent(main_).size(), 1u);
  EXPECT_EQ(RefCount(main_.get()), main_refs);
}

// Frames and browsers that can be made to lack what CEF normally gives.
class FakeFrame : public CefFrame {
 public:
  CefRefPtr<CefBrowser> browser;
  int get_browser_calls = 0;
  std::vector<CefRefPtr<CefProcessMessage>> sent;

  bool IsValid() override { return true; }
  void LoadURL(const CefString&) override {}
  void ExecuteJavaScript(const CefString&, const CefString&, int) override {}
  bool IsMain() override { return true; }
  bool IsFocused() override { return false; }
  CefString GetName() override { return CefString(); }
  int64 GetIdentifier() override { return 1; }
  CefRefPtr<CefFrame> GetParent() override { return nullptr; }
  CefString GetURL() override { return CefString(); }
  CefRefPtr<CefBrowser> GetBrowser() override {
    ++get_browser_calls;
    return browser;
  }
  CefRefPtr<CefV8Context> GetV8Context() override { return nullptr; }
  void SendProcessMessage(CefProcessId,
                          CefRefPtr<CefProcessMessage> message) override {
    sent.push_back(message);
  }

 private:
  IMPLEMENT_REFCOUNTING(FakeFrame);
};

class FakeBrowser : public CefBrowser {
 public:
  CefRefPtr<CefFrame> main_frame;

  bool IsValid() override { return true; }
  CefRefPtr<CefBrowserHost> GetHost() override { return nullptr; }
  int GetIdentifier() override { return 1; }
  bool IsSame(CefRefPtr<CefBrowser> that) override {
    return that.get() == this;
  }
  bool IsPopup() override { return false; }
  bool HasDocument() override { return true; }
  CefRefPtr<CefFrame> GetMainFrame() override { return main_frame; }
  CefRefPtr<CefFrame> GetFocusedFrame() override { return main_frame; }
  CefRefPtr<CefFrame> GetFrame(int64) override { return nullptr; }
  CefRefPtr<CefFrame> GetFrame(const CefString&) override { return nullptr; }
  size_t GetFrameCount() override { return main_frame ? 1 : 0; }
  void GetFrameIdentifiers(std::vector<int64>&) override {}
  void GetFrameNames(std::vector<CefString>&) override {}

 private:
  IMPLEMENT_REFCOUNTING(FakeBrowser);
};

// The routing itself, with frames that record every send: through the main
// frame, else through the calling frame, and never from a frame without a
// browser (a detached one).
TEST_F(TriggerEventCallbackTest,
       SendsThroughTheMainFrameElseItselfNeverWhenDetached) {
  CefRefPtr<CefV8Value> args = Eval(main_, "['ev', 1]");
  const CefV8ValueList arguments = {args->GetValue(0), args->GetValue(1)};

  CefRefPtr<FakeFrame> frame(new FakeFrame());
  V8Helpers::TriggerEventCallback(frame, CefV8ValueList());
  EXPECT_EQ(frame->get_browser_calls, 0) << "no arguments: nothing asked";

  V8Helpers::TriggerEventCallback(frame, arguments);  // Detached.
  EXPECT_EQ(frame->get_browser_calls, 1);
  EXPECT_TRUE(frame->sent.empty());

  CefRefPtr<FakeBrowser> browser(new FakeBrowser());
  frame->browser = browser;
  V8Helpers::TriggerEventCallback(frame, arguments);  // Main frame remote.
  ASSERT_EQ(frame->sent.size(), 1u);
  EXPECT_EQ(frame->sent[0]->GetName().ToString(), "TriggerClientEvent");

  CefRefPtr<FakeFrame> main(new FakeFrame());
  browser->main_frame = main;
  V8Helpers::TriggerEventCallback(frame, arguments);
  EXPECT_EQ(frame->sent.size(), 1u) << "nothing more through the caller";
  ASSERT_EQ(main->sent.size(), 1u);
  EXPECT_EQ(main->get_browser_calls, 0);

  // Break the frame <-> browser cycle the test made.
  frame->sent.clear();
  main->sent.clear();
  browser->main_frame = nullptr;
  frame->browser = nullptr;
  EXPECT_TRUE(frame->HasOneRef()) << "the callback kept no reference";
  EXPECT_TRUE(main->HasOneRef());
  EXPECT_TRUE(browser->HasOneRef());
}

// The builder takes the name it is given (UTF-8) and the call's arguments as
// they are; TriggerEventCallback is what passes "TriggerClientEvent".
TEST_F(TriggerEventCallbackTest, BuilderNamesTheMessageAsAsked) {
  const CefV8ValueList arguments = {Eval(main_, "'chat'"), Eval(main_, "'hi'"),
                                    Eval(main_, "[1]")};
  const struct {
    std::string name;
    const char* expected;
  } cases[] = {
      {"TriggerClientEvent",
       "TriggerClientEvent [string \"chat\", int 2, string \"hi\", list "
       "[double 1]]"},
      {"Other",
       "Other [string \"chat\", int 2, string \"hi\", list [double 1]]"},
      {"\xc3\xa9v\xc3\xa9nement",
       "\u00e9v\u00e9nement [string \"chat\", int 2, string \"hi\", list "
       "[double 1]]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(testing_support::MessageText(
                  V8Helpers::CreateProcessMessage(c.name, arguments)),
              c.expected);
  }
  Leave();
}

}  // namespace
