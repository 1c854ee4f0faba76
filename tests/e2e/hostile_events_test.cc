// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Hostile pages against the real executable, its address space capped as the
// shipping 32-bit renderer's is, and oversized answers on the host's side:
// each ends with the event cut to its bounds or the request refused alone,
// and the renderer still carrying events both ways.
#include <string>
#include <vector>

#include "hostkit/call_function_script.h"
#include "message/bounds.h"
#include "tests/e2e/renderer_fixture.h"

namespace e2e {
namespace {

using Kind = host::RendererReport::Kind;

class HostileEventsTest : public RendererTest {
 protected:
  void SetUp() override {
    RendererTest::SetUp();
    StartWithBrowser(0);
    // Answers 'echo' with the length of every argument it receives.
    Load(main_frame(),
         "uCef.addEvent('echo', (...args) => uCef.triggerEvent('echoed', "
         "args.map(a => a.length)));");
  }

  void ExpectStillWorking() {
    Run(main_frame(), "client.TriggerEvent('still', 1);");
    const std::vector<host::ReceivedMessage> messages = Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(DecodeEvent(messages[0]).name, "still");
    QuitCleanly();
  }
};

// Each nested event would otherwise get a fresh budget while the outer
// events' lists stay alive, hundreds of levels deep: one budget for all
// ends it at the first level the array no longer fits.
TEST_F(HostileEventsTest, ReentryFromAGetterSharesTheOuterEventsBudget) {
  const int elements = bridge_bounds::kMaxEventElements;
  Run(main_frame(), "var d = 0, n = " + std::to_string(elements - 1) +
                        ", a = new Array(n).fill(0);"
                        "Object.defineProperty(a, n - 1, {get() {"
                        "  d++; client.TriggerEvent('l', a); return d; }});"
                        "client.TriggerEvent('o', a);");
  const std::vector<host::ReceivedMessage> messages = Messages();
  ASSERT_EQ(messages.size(), 2u);
  const Event inner = DecodeEvent(messages[0]);
  EXPECT_EQ(inner.name, "l");
  EXPECT_EQ(Typed(inner.arguments), "null");
  const Event outer = DecodeEvent(messages[1]);
  EXPECT_EQ(outer.name, "o");
  CefRefPtr<CefListValue> list = outer.arguments->GetList(0);
  ASSERT_EQ(list->GetSize(), static_cast<size_t>(elements - 1));
  EXPECT_EQ(list->GetDouble(list->GetSize() - 1), 1);
  EXPECT_TRUE(Reports().empty());
  ExpectStillWorking();
}

// The kit answers an event as its guide shows. A script that fits Mojo's
// limit reaches the page however much escaping grew it; one that no frame
// can take is an error of DeliverEvent, and nothing else suffers.
TEST_F(HostileEventsTest, AnswersTooBigForAFrameAreRefusedAlone) {
  struct Case {
    const char* label;
    size_t quotes;
    bool delivered;
  };
  const Case cases[] = {
      // 6 MB of quotes: a script of 24 million units, 48 MB on the wire.
      {"grown fourfold, within the limit", 6000000, true},
      {"grown fourfold, past the limit", bridge_bounds::kMaxScriptUnits / 4,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Run(main_frame(), "client.TriggerEvent('big', '\"'.repeat(" +
                          std::to_string(c.quotes) + "));");
    std::vector<host::ReceivedMessage> messages = Messages();
    ASSERT_EQ(messages.size(), 1u);
    const Event event = DecodeEvent(messages[0]);
    const std::string error =
        hostkit::DeliverEvent(messages[0].frame, "echo", event.arguments);
    messages = Messages();
    if (c.delivered) {
      EXPECT_EQ(error, "");
      ASSERT_EQ(messages.size(), 1u);
      const Event echoed = DecodeEvent(messages[0]);
      EXPECT_EQ(echoed.name, "echoed");
      EXPECT_EQ(echoed.arguments->GetDouble(0), static_cast<double>(c.quotes));
    } else {
      EXPECT_NE(error.find("more than the"), std::string::npos) << error;
      EXPECT_TRUE(messages.empty());
    }
    EXPECT_TRUE(Reports().empty());
  }
  ExpectStillWorking();
}

// Below the kit, the stand-in's channel carries what Mojo carries: a request
// past its limit is refused alone and reported, and the session goes on.
TEST_F(HostileEventsTest, ARequestPastTheChannelsLimitIsRefusedAlone) {
  const std::u16string code =
      u"//" + std::u16string(cefsim::channel::kMaxPayloadSize / 2, u'x');
  main_frame()->ExecuteJavaScript(CefString(code), "https://page.test/", 1);
  const cefsim::channel::ScriptOutcome outcome =
      host_.ExecuteJavaScript(main_frame(), code);
  EXPECT_FALSE(outcome.ok);
  EXPECT_NE(outcome.exception.find("refused"), std::string::npos)
      << outcome.exception;
  ASSERT_FALSE(host_.failed()) << host_.error();
  const std::vector<host::RendererReport> reports = Reports();
  ASSERT_EQ(reports.size(), 2u);
  for (const host::RendererReport& report : reports) {
    EXPECT_EQ(report.kind, Kind::kRequestRefused);
    EXPECT_NE(report.text.find("larger than"), std::string::npos)
        << report.text;
  }
  ExpectStillWorking();
}

}  // namespace
}  // namespace e2e
