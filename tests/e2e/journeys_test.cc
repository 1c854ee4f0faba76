// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The two journeys through the real executable: a page's event to the host,
// and the host's event to the page's callbacks.
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "hostkit/call_function_script.h"
#include "tests/e2e/renderer_fixture.h"

namespace e2e {
namespace {

class JourneyTest : public RendererTest {
 protected:
  // Starts a browser, has its page send the event |name| with the script
  // values of |cases| (each with a `script` member) as arguments, and
  // returns the one event that arrived; its arguments are null on failure.
  template <typename Case, size_t N>
  Event SendScriptValues(const std::string& name, const Case (&cases)[N]) {
    std::string array;
    for (const Case& c : cases)
      array += std::string(array.empty() ? "" : ", ") + c.script;
    StartWithBrowser(0);
    Load(main_frame(), "uCef.triggerEvent('" + name + "', [" + array + "]);");
    const std::vector<host::ReceivedMessage> messages = Messages();
    if (messages.size() != 1u) {
      ADD_FAILURE() << messages.size() << " messages arrived, not one";
      return Event();
    }
    Event event = DecodeEvent(messages[0]);
    if (!event.arguments || event.arguments->GetSize() != N) {
      ADD_FAILURE() << "the event does not carry " << N << " arguments";
      event.arguments = nullptr;
    }
    return event;
  }
};

TEST_F(JourneyTest, PageEventReachesHostAsTriggerClientEvent) {
  StartWithBrowser(0);
  Load(main_frame(), "uCef.triggerEvent('chat', ['hi', true]);");
  const std::vector<host::ReceivedMessage> messages = Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].frame, main_frame());
  EXPECT_EQ(messages[0].frame_id, main_frame()->GetIdentifier());

  // The whole message as the product builds it: name, count, arguments.
  CefRefPtr<CefProcessMessage> message = messages[0].message;
  EXPECT_EQ(message->GetName().ToString(), "TriggerClientEvent");
  CefRefPtr<CefListValue> entries = message->GetArgumentList();
  ASSERT_EQ(entries->GetSize(), 4u);
  EXPECT_EQ(entries->GetType(0), VTYPE_STRING);
  EXPECT_EQ(entries->GetString(0).ToString(), "chat");
  EXPECT_EQ(entries->GetType(1), VTYPE_INT);
  EXPECT_EQ(entries->GetInt(1), 2);
  EXPECT_EQ(entries->GetType(2), VTYPE_STRING);
  EXPECT_EQ(entries->GetString(2).ToString(), "hi");
  EXPECT_EQ(entries->GetType(3), VTYPE_BOOL);
  EXPECT_TRUE(entries->GetBool(3));
  QuitCleanly();
}

uint64_t Bits(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof(bits));
  return bits;
}

TEST_F(JourneyTest, NumbersArriveBitForBit) {
  struct Case {
    const char* script;
    double expected;
  };
  const Case cases[] = {
      {"0", 0.0},
      {"-0", -0.0},
      {"1.5", 1.5},
      {"0.1 + 0.2", 0.1 + 0.2},
      {"2 ** 53 + 2", 9007199254740994.0},
      {"5e-324", std::numeric_limits<double>::denorm_min()},
      {"1.7976931348623157e308", std::numeric_limits<double>::max()},
      {"-2147483648", -2147483648.0},
      {"4294967295", 4294967295.0},
      // NaN and the infinities arrive as null (page_input_test.cc).
  };
  const Event event = SendScriptValues("numbers", cases);
  ASSERT_TRUE(event.arguments);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].script);
    // The product carries every script number as a double.
    EXPECT_EQ(event.arguments->GetType(i), VTYPE_DOUBLE);
    EXPECT_EQ(Bits(event.arguments->GetDouble(i)), Bits(cases[i].expected));
  }
  QuitCleanly();
}

TEST_F(JourneyTest, StringsArriveAsTheirUtf16Units) {
  struct Case {
    const char* script;
    std::u16string expected;
  };
  const Case cases[] = {
      {"''", u""},
      {"'hi'", u"hi"},
      {"'\\u00e9t\\u00e9 \\u4e2d\\u6587'", u"\u00e9t\u00e9 \u4e2d\u6587"},
      {"'\\u{1F600}'", u"\U0001F600"},
      {"'a\\0b'", std::u16string(u"a\0b", 3)},
      {"'\\uFEFF\\uFFFF\\u2028'", u"\uFEFF\uFFFF\u2028"},
      // The product converts through UTF-8, which has no lone surrogates.
      {"'x\\uD800y'", u"x\uFFFDy"},
  };
  const Event event = SendScriptValues("strings", cases);
  ASSERT_TRUE(event.arguments);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].script);
    EXPECT_EQ(event.arguments->GetType(i), VTYPE_STRING);
    EXPECT_EQ(event.arguments->GetString(i).ToString16(), cases[i].expected);
  }
  QuitCleanly();
}

TEST_F(JourneyTest, NestedArraysArriveAsNestedLists) {
  StartWithBrowser(0);
  Load(main_frame(),
       "uCef.triggerEvent('lists', [[], [1, ['x', [false, null]]], "
       "{}, undefined]);");
  const std::vector<host::ReceivedMessage> messages = Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(Typed(DecodeEvent(messages[0]).arguments),
            "list [], list [double 1, list [string \"x\", list [bool false, "
            "null]]], null, null");
  QuitCleanly();
}

TEST_F(JourneyTest, HostEventReachesCallbacksInRegistrationOrder) {
  StartWithBrowser(0);
  Load(main_frame(),
       "var log = [];\n"
       "uCef.addEvent('greet', (...args) => log.push(['first', ...args]));\n"
       "uCef.addEvent('greet', (...args) => log.push(['second', ...args]));\n"
       "uCef.addEvent('other', () => log.push(['other']));\n");
  const cefsim::channel::ScriptOutcome delivered = Run(
      main_frame(),
      "uCef.callFunction('{\"method\":\"greet\",\"args\":[\"w\",5,[true]]}')");
  EXPECT_TRUE(delivered.ok) << delivered.exception;
  const cefsim::channel::ScriptOutcome log =
      Run(main_frame(), "JSON.stringify(log)");
  EXPECT_EQ(log.value,
            "[[\"first\",\"w\",5,[true]],[\"second\",\"w\",5,[true]]]");
  // Nothing travels back unless a callback raises an event.
  EXPECT_TRUE(Messages().empty());
  QuitCleanly();
}

// CEF's ExecuteJavaScript runs the script and never looks at its result
// (libcef/renderer/frame_impl.cc, SendJavaScript: WebLocalFrame::
// ExecuteScript): a result whose toString raises an event sends nothing.
TEST_F(JourneyTest, DeliveryNeverTurnsTheScriptsResultIntoText) {
  StartWithBrowser(0);
  Load(main_frame(),
       "var delivered = 0;\n"
       "uCef.addEvent('news', () => ++delivered);\n"
       "const deliver = uCef.callFunction;\n"
       "uCef.callFunction = (text) => {\n"
       "  deliver(text);\n"
       "  return {toString() { uCef.triggerEvent('leak', []); return ''; }};\n"
       "};\n");
  CefRefPtr<CefListValue> args = CefListValue::Create();
  EXPECT_EQ(hostkit::DeliverEvent(main_frame(), "news", args), "");
  main_frame()->ExecuteJavaScript("uCef.callFunction('{\"method\":\"x\"}')",
                                  "again.js", 1);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Run(main_frame(), "String(delivered)").value, "1");
  QuitCleanly();
}

TEST_F(JourneyTest, SubFrameEventArrivesThroughTheMainFrame) {
  StartWithBrowser(2);
  Load(main_frame(), "");
  Load(subframe(2), "uCef.triggerEvent('from-sub', ['second sub-frame']);");
  const std::vector<host::ReceivedMessage> messages = Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].frame_id, main_frame()->GetIdentifier());
  EXPECT_NE(messages[0].frame_id, subframe(2)->GetIdentifier());
  EXPECT_TRUE(messages[0].frame->IsMain());
  EXPECT_EQ(DecodeEvent(messages[0]).name, "from-sub");
  QuitCleanly();
}

// Chromium runs a cross-site sub-frame in a renderer of its own, without the
// main frame: its events arrive through that sub-frame, and the host kit
// answers it there.
TEST_F(JourneyTest, CrossSiteSubFrameEventArrivesThroughThatSubFrame) {
  StartWithBrowser(2, {}, cefsim::MainFrame::kRemote);
  EXPECT_FALSE(main_frame()->in_renderer());
  Load(subframe(1), "uCef.triggerEvent('from-first', []);");
  Load(subframe(2),
       "uCef.addEvent('welcome', (who) => uCef.triggerEvent('welcomed', "
       "[who]));\n"
       "uCef.triggerEvent('from-cross-site', ['second sub-frame']);");
  std::vector<host::ReceivedMessage> messages = Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].frame_id, subframe(1)->GetIdentifier());
  EXPECT_EQ(DecodeEvent(messages[0]).name, "from-first");
  EXPECT_EQ(messages[1].frame_id, subframe(2)->GetIdentifier());
  EXPECT_EQ(messages[1].frame, subframe(2));
  ASSERT_TRUE(messages[1].frame);
  EXPECT_FALSE(messages[1].frame->IsMain());
  const Event event = DecodeEvent(messages[1]);
  EXPECT_EQ(event.name, "from-cross-site");
  EXPECT_EQ(Typed(event.arguments), "string \"second sub-frame\"");

  EXPECT_EQ(
      hostkit::DeliverEvent(messages[1].frame, "welcome", event.arguments), "");
  messages = Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].frame, subframe(2));
  EXPECT_EQ(DecodeEvent(messages[0]).name, "welcomed");
  EXPECT_EQ(Typed(DecodeEvent(messages[0]).arguments),
            "string \"second sub-frame\"");
  QuitCleanly();
}

TEST_F(JourneyTest, NavigationGivesTheFrameANewClient) {
  StartWithBrowser(0);
  Load(main_frame(),
       "var oldPage = true;\n"
       "client.mark = 'old';\n"
       "uCef.addEvent('ping', () => uCef.triggerEvent('old-callback', []));\n");
  Load(main_frame(),
       "uCef.triggerEvent('navigated', [typeof oldPage, "
       "client.mark === undefined, typeof client.TriggerEvent]);\n");
  // The old page's callbacks went with its context.
  Run(main_frame(), "uCef.callFunction('{\"method\":\"ping\"}')");
  const std::vector<host::ReceivedMessage> messages = Messages();
  ASSERT_EQ(messages.size(), 1u);
  const Event event = DecodeEvent(messages[0]);
  EXPECT_EQ(event.name, "navigated");
  EXPECT_EQ(Typed(event.arguments),
            "string \"undefined\", bool true, string \"function\"");
  EXPECT_EQ(messages[0].frame_id, main_frame()->GetIdentifier());
  QuitCleanly();
}

// CEF queues ExecuteJavaScript that comes before the frame's first script
// context (libcef/renderer/frame_impl.cc, ExecuteOnLocalFrame) and runs it
// once the page's context exists, after OnContextCreated gave it client.
TEST_F(JourneyTest, ScriptSentBeforeThePageRunsOnceItsContextExists) {
  StartWithBrowser(1);
  subframe(1)->ExecuteJavaScript("uCef.triggerEvent('early', [typeof client])",
                                 "early.js", 1);
  Load(main_frame(), "");
  EXPECT_TRUE(Messages().empty()) << "the sub-frame has no page yet";
  Load(subframe(1), "uCef.triggerEvent('page', [])");
  const std::vector<host::ReceivedMessage> messages = Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(DecodeEvent(messages[0]).name, "early");
  EXPECT_EQ(Typed(DecodeEvent(messages[0]).arguments), "string \"object\"");
  EXPECT_EQ(DecodeEvent(messages[1]).name, "page");
  QuitCleanly();
}

TEST_F(JourneyTest, TenEventsArriveInOrder) {
  StartWithBrowser(1);
  Load(main_frame(), "");
  Load(subframe(1),
       "for (let i = 0; i < 5; ++i) uCef.triggerEvent('tick', [i]);");
  // Five more from requests sent back to back, without waiting in between.
  for (int i = 5; i < 10; ++i) {
    subframe(1)->ExecuteJavaScript(
        "uCef.triggerEvent('tick', [" + std::to_string(i) + "])", "tick.js", 1);
  }
  const std::vector<host::ReceivedMessage> messages = Messages();
  ASSERT_EQ(messages.size(), 10u);
  for (size_t i = 0; i < messages.size(); ++i) {
    const Event event = DecodeEvent(messages[i]);
    EXPECT_EQ(event.name, "tick");
    EXPECT_EQ(Typed(event.arguments), "double " + std::to_string(i));
  }
  QuitCleanly();
}

}  // namespace
}  // namespace e2e
