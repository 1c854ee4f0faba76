// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// What pages may do that goes wrong: exceptions, malformed call texts,
// arrays that contain themselves, nest very deep or are very long, numbers
// and strings that CEF's values cannot hold, huge strings. Each reaches the
// host as a report or a cut-down event; the renderer goes on and quits
// cleanly.
#include <string>
#include <vector>

#include "message/bounds.h"
#include "tests/e2e/renderer_fixture.h"
#include "v8helpers/value_conversion.h"

namespace e2e {
namespace {

using PageInputTest = RendererTest;
using Kind = host::RendererReport::Kind;

const char kEchoPage[] =
    "uCef.addEvent('echo', (...args) => uCef.triggerEvent('echoed', args));";

// The renderer still carries events both ways.
void ExpectStillWorking(host::RendererHost& host, CefRefPtr<CefFrame> frame) {
  host.ExecuteJavaScript(
      frame, u"uCef.callFunction('{\"method\":\"echo\",\"args\":[1]}')");
  ASSERT_TRUE(host.WaitForPending()) << host.error();
  const std::vector<host::ReceivedMessage> messages = host.TakeMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(DecodeEvent(messages[0]).name, "echoed");
}

TEST_F(PageInputTest, UncaughtExceptionsAreReportedAndLaterScriptsRun) {
  StartWithBrowser(1);
  Load(main_frame(), kEchoPage);
  // Two scripts in the sub-frame: the first throws on its third line.
  ASSERT_TRUE(host_.LoadPage(
      subframe(1), u"https://page.test/sub",
      {{u"var a = 1;\nvar b = 2;\nnoSuchFunction();\n", u"first.js"},
       {u"uCef.triggerEvent('second-ran', []);", u"second.js"}}));
  const std::vector<host::RendererReport> reports = Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].kind, Kind::kUncaughtException);
  EXPECT_EQ(reports[0].frame_id, subframe(1)->GetIdentifier());
  EXPECT_NE(reports[0].text.find("ReferenceError"), std::string::npos)
      << reports[0].text;
  EXPECT_EQ(reports[0].detail, "first.js");
  EXPECT_EQ(reports[0].line, 3);
  const std::vector<host::ReceivedMessage> messages = host_.TakeMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(DecodeEvent(messages[0]).name, "second-ran");
  ExpectStillWorking(host_, main_frame());
  QuitCleanly();
}

TEST_F(PageInputTest, MalformedCallTextsThrowInThePage) {
  struct Case {
    const char* call;
    const char* error;
  };
  const Case cases[] = {
      {"uCef.callFunction('{\"method\":')", "SyntaxError"},
      {"uCef.callFunction('')", "SyntaxError"},
      {"uCef.callFunction()", "SyntaxError"},
      {"uCef.callFunction('null')", "TypeError"},
      {"uCef.callFunction('{\"method\":\"echo\",\"args\":5}')", "TypeError"},
      {"uCef.callFunction('{\"method\":\"echo\",\"args\":{}}')", "TypeError"},
  };
  StartWithBrowser(0);
  Load(main_frame(), kEchoPage);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    const cefsim::channel::ScriptOutcome outcome = Run(main_frame(), c.call);
    EXPECT_FALSE(outcome.ok);
    const std::vector<host::RendererReport> reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].kind, Kind::kUncaughtException);
    EXPECT_EQ(reports[0].frame_id, main_frame()->GetIdentifier());
    EXPECT_NE(reports[0].text.find(c.error), std::string::npos)
        << reports[0].text;
    EXPECT_TRUE(Messages().empty());
  }
  ExpectStillWorking(host_, main_frame());
  QuitCleanly();
}

// Lists nested inside the first argument, down to the first non-list.
int ListDepth(CefRefPtr<CefListValue> arguments, CefValueType* leaf) {
  int depth = 0;
  CefRefPtr<CefListValue> list = arguments;
  while (list->GetSize() > 0 && list->GetType(0) == VTYPE_LIST) {
    list = list->GetList(0);
    ++depth;
  }
  *leaf = list->GetSize() > 0 ? list->GetType(0) : VTYPE_INVALID;
  return depth;
}

TEST_F(PageInputTest, CyclicAndDeepArraysArriveCutDown) {
  StartWithBrowser(0);
  Load(main_frame(),
       "var cyclic = [1]; cyclic.push(cyclic);\n"
       "var inner = ['x']; var outer = [inner, [inner]]; inner.push(outer);\n"
       "uCef.triggerEvent('cyclic', [cyclic, outer]);\n"
       "var deep = 'leaf';\n"
       "for (let i = 0; i < 100000; ++i) deep = [deep];\n"
       "uCef.triggerEvent('deep', [deep]);\n");
  const std::vector<host::ReceivedMessage> messages = Messages();
  ASSERT_EQ(messages.size(), 2u);
  // Where an array recurs, a null.
  EXPECT_EQ(Typed(DecodeEvent(messages[0]).arguments),
            "list [double 1, null], list [list [string \"x\", null], "
            "list [list [string \"x\", null]]]");
  // Nesting past the depth limit is cut off with a null.
  CefValueType leaf = VTYPE_INVALID;
  EXPECT_EQ(ListDepth(DecodeEvent(messages[1]).arguments, &leaf),
            bridge_bounds::kMaxArrayDepth);
  EXPECT_EQ(leaf, VTYPE_NULL);
  EXPECT_TRUE(Reports().empty());
  QuitCleanly();
}

TEST_F(PageInputTest, NonFiniteNumbersArriveAsNull) {
  StartWithBrowser(0);
  Load(main_frame(),
       "uCef.triggerEvent('page', [NaN, Infinity, -Infinity, 1.5,"
       "                           [1, NaN, [-Infinity], 2]]);\n"
       "client.TriggerEvent('client', 0 / 0, -1 / 0, [1 / 0]);\n");
  const std::vector<host::ReceivedMessage> messages = Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(Typed(DecodeEvent(messages[0]).arguments),
            "null, null, null, double 1.5, "
            "list [double 1, null, list [null], double 2]");
  EXPECT_EQ(Typed(DecodeEvent(messages[1]).arguments),
            "null, null, list [null]");
  EXPECT_TRUE(Reports().empty());
  QuitCleanly();
}

// CEF keeps strings in UTF-8, the event name too.
TEST_F(PageInputTest, LoneSurrogatesArriveAsReplacementCharacters) {
  StartWithBrowser(0);
  Load(main_frame(),
       "uCef.triggerEvent('a\\ud800b', ['\\udc00', ['x\\udbff']]);\n"
       "uCef.triggerEvent('\\ud83d\\ude00', []);\n");
  const std::vector<host::ReceivedMessage> messages = Messages();
  ASSERT_EQ(messages.size(), 2u);
  const Event lone = DecodeEvent(messages[0]);
  EXPECT_EQ(lone.name,
            "a\xEF\xBF\xBD"
            "b");
  ASSERT_EQ(lone.arguments->GetSize(), 2u);
  EXPECT_EQ(lone.arguments->GetString(0).ToString16(), u"\uFFFD");
  EXPECT_EQ(lone.arguments->GetList(1)->GetString(0).ToString16(), u"x\uFFFD");
  EXPECT_EQ(DecodeEvent(messages[1]).name, "\xF0\x9F\x98\x80");
  QuitCleanly();
}

// CEF gives an array's length from 2^31 up as a negative int; such arrays,
// and those longer than the message's element bound, arrive as null. The
// rest of the event arrives as usual.
TEST_F(PageInputTest, ArraysTooLongToCarryArriveAsNull) {
  StartWithBrowser(0);
  Load(main_frame(),
       "function sparse(length) {\n"
       "  const a = []; a.length = length; a[5] = 'x';\n"
       "  return a;\n"
       "}\n");
  const std::string kLengths[] = {
      "2 ** 32 - 1", "2 ** 31", "2 ** 31 - 1",
      std::to_string(bridge_bounds::kMaxEventElements + 1)};
  for (const std::string& length : kLengths) {
    SCOPED_TRACE(length);
    Run(main_frame(), std::string("uCef.triggerEvent('long', [sparse(") +
                          length + "), 'after']);");
    const std::vector<host::ReceivedMessage> messages = Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(Typed(DecodeEvent(messages[0]).arguments),
              "null, string \"after\"");
  }
  EXPECT_TRUE(Reports().empty());
  QuitCleanly();
}

// All arrays of one event, at every depth, share one bound of elements.
TEST_F(PageInputTest, ElementBoundHoldsAtItsEdge) {
  const long bound = bridge_bounds::kMaxEventElements;
  StartWithBrowser(0);
  Load(main_frame(), std::string(kEchoPage) +
                         "const E = " + std::to_string(bound) + ";\n" +
                         "function sparse(length) {\n"
                         "  const a = []; a.length = length; a[5] = 'x';\n"
                         "  return a;\n"
                         "}\n");
  struct Case {
    const char* arguments;
    std::vector<long> sizes;  // Of each argument's list; -1 for null.
  };
  const Case cases[] = {
      {"[sparse(E), 'after']", {bound, -1}},
      {"[sparse(E / 2), sparse(E / 2), sparse(1), 'after']",
       {bound / 2, bound / 2, -1, -1}},
      {"[[sparse(E - 1)], 'after']", {1, -1}},
      {"[[sparse(E - 1), 0], 'after']", {-1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    Run(main_frame(),
        std::string("uCef.triggerEvent('edge', ") + c.arguments + ");");
    const std::vector<host::ReceivedMessage> messages = Messages();
    ASSERT_EQ(messages.size(), 1u);
    CefRefPtr<CefListValue> arguments = DecodeEvent(messages[0]).arguments;
    ASSERT_EQ(arguments->GetSize(), c.sizes.size());
    for (size_t i = 0; i < c.sizes.size(); ++i) {
      SCOPED_TRACE(i);
      if (i + 1 == c.sizes.size()) {
        EXPECT_EQ(arguments->GetString(i).ToString(), "after");
      } else if (c.sizes[i] < 0) {
        EXPECT_EQ(arguments->GetType(i), VTYPE_NULL);
      } else {
        ASSERT_EQ(arguments->GetType(i), VTYPE_LIST);
        CefRefPtr<CefListValue> list = arguments->GetList(i);
        EXPECT_EQ(static_cast<long>(list->GetSize()), c.sizes[i]);
      }
    }
  }
  EXPECT_TRUE(Reports().empty());
  ExpectStillWorking(host_, main_frame());
  QuitCleanly();
}

TEST_F(PageInputTest, HugeStringsArriveWholeOrAsNullPastTheByteBound) {
  StartWithBrowser(0);
  Load(main_frame(), kEchoPage);
  // Two million units and an astral character arrive whole.
  Run(main_frame(),
      "uCef.triggerEvent('big', ['x'.repeat(2 * 1024 * 1024) + "
      "'\\u{1F600}']);");
  std::vector<host::ReceivedMessage> messages = Messages();
  ASSERT_EQ(messages.size(), 1u);
  CefRefPtr<CefListValue> arguments = DecodeEvent(messages[0]).arguments;
  const std::u16string big = arguments->GetString(0).ToString16();
  ASSERT_EQ(big.size(), 2u * 1024 * 1024 + 2);
  EXPECT_EQ(big.find_first_not_of(u'x'), 2u * 1024 * 1024);
  EXPECT_EQ(big.substr(big.size() - 2), u"\U0001F600");

  // 300 slots of one 8 MB string would be 2.4 GB of copies in a renderer of
  // 4 GB: the strings that fit in the event's bytes arrive, the others as
  // null, and the renderer goes on to the next event.
  Run(main_frame(),
      "var t = 'x'.repeat(8e6);"
      "client.TriggerEvent('c', new Array(300).fill(t));"
      "client.TriggerEvent('after', 1);");
  messages = Messages();
  ASSERT_EQ(messages.size(), 2u);
  arguments = DecodeEvent(messages[0]).arguments;
  CefRefPtr<CefListValue> slots = arguments->GetList(0);
  ASSERT_EQ(slots->GetSize(), 300u);
  const size_t fit = (bridge_bounds::kMaxEventBytes - 1 -
                      300 * bridge_bounds::kElementSlotBytes) /
                     8000000;
  for (size_t i = 0; i < slots->GetSize(); ++i) {
    SCOPED_TRACE(i);
    if (i < fit)
      EXPECT_EQ(slots->GetString(i).length(), 8000000u);
    else
      EXPECT_EQ(slots->GetType(i), VTYPE_NULL);
  }
  EXPECT_EQ(DecodeEvent(messages[1]).name, "after");
  EXPECT_TRUE(Reports().empty());

  // A huge exception message reaches the host cut to its limit.
  Run(main_frame(), "throw new Error('z'.repeat(1e6));");
  const std::vector<host::RendererReport> thrown = Reports();
  ASSERT_EQ(thrown.size(), 1u);
  EXPECT_LE(thrown[0].text.size(), cefsim::channel::kMaxReportUnits);
  EXPECT_EQ(thrown[0].text.rfind("Uncaught Error: zzz", 0), 0u);

  ExpectStillWorking(host_, main_frame());
  QuitCleanly();
}

}  // namespace
}  // namespace e2e
