// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Page to host and back: uCef.triggerEvent in a page, the kit decoding the
// "TriggerClientEvent" message it sends, and the kit's uCef.callFunction
// script delivering the same event back to the page's uCef.addEvent
// callbacks. Instantiated once per page connection; see round_trip_test.h.
#include <memory>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "hostkit/call_function_script.h"
#include "hostkit/client_event_decoder.h"
#include "hostkit/client_event_dispatcher.h"
#include "tests/round_trip/page_connection.h"
#include "tests/round_trip/round_trip_test.h"

namespace hostkit {
namespace {

using round_trip::PageConnection;
using round_trip::PageScriptResult;
using round_trip::ReceivedMessage;
using round_trip::RoundTripTest;

// Deep equality that tells -0 from 0, and a trap that hostile text would
// spring if it ever ran as code.
const char kPageHelpers[] = R"(
var ran = false;
function alert() { ran = true; }
function same(a, b) {
  if (Array.isArray(a)) {
    return Array.isArray(b) && a.length === b.length &&
        a.every((x, i) => same(x, b[i]));
  }
  return Object.is(a, b);
}
function nest(depth, leaf) {
  let value = leaf;
  for (let i = 0; i < depth; ++i) value = [value];
  return value;
}
)";

struct RoundTripCase {
  const char* label;
  const char* name;      // Script expression: the event name.
  const char* sent;      // Script expression: the arguments the page sends.
  const char* received;  // Script expression: what its callback must get.
};

// Every kind the render side carries: booleans, numbers, null, strings
// (lone surrogates arrive as U+FFFD, as the conversion through UTF-8 makes
// them) and arrays to any depth. Other kinds arrive as null.
const RoundTripCase kCases[] = {
    {"no arguments", "'ping'", "[]", "[]"},
    {"booleans and null", "'kinds'", "[true, false, null]",
     "[true, false, null]"},
    {"numbers", "'numbers'",
     "[0, -0, 1.5, -2147483648, 2147483647, 4294967295, 2 ** 53 + 2,"
     " 0.1 + 0.2, 1e300, -1e300, 5e-324, -1e-300]",
     "[0, -0, 1.5, -2147483648, 2147483647, 4294967295, 2 ** 53 + 2,"
     " 0.1 + 0.2, 1e300, -1e300, 5e-324, -1e-300]"},
    {"non-finite numbers", "'nonfinite'", "[NaN, Infinity, -Infinity]",
     "[null, null, null]"},
    {"strings", "'strings'",
     "['', 'hi', '\\u00e9t\\u00e9', '\\u4e2d\\u6587', '\\u{1F600}',"
     " '\\uFEFF\\uFFFF', '\\0\\x1f\\u2028']",
     "['', 'hi', '\\u00e9t\\u00e9', '\\u4e2d\\u6587', '\\u{1F600}',"
     " '\\uFEFF\\uFFFF', '\\0\\x1f\\u2028']"},
    {"hostile strings", "'hostile'",
     "['\"); alert(1); (\"', \"'); alert(1); ('\", '\\\\\"); alert(1); //',"
     " 'ends with \\\\', '\\\\', '</script><script>alert(1)</script>',"
     " '<!-- alert(1) -->', '\"}); alert(1); uCef.callFunction({\"',"
     " 'a\\nalert(1)//', 'a\\ralert(1)//', 'a\\u2028alert(1)//',"
     " 'a\\u2029alert(1)//', '\\0\\x01\\b\\x1b\\x7f', '`${alert(1)}`',"
     " '\\\\u0022); alert(1); (\\\\u0022']",
     "['\"); alert(1); (\"', \"'); alert(1); ('\", '\\\\\"); alert(1); //',"
     " 'ends with \\\\', '\\\\', '</script><script>alert(1)</script>',"
     " '<!-- alert(1) -->', '\"}); alert(1); uCef.callFunction({\"',"
     " 'a\\nalert(1)//', 'a\\ralert(1)//', 'a\\u2028alert(1)//',"
     " 'a\\u2029alert(1)//', '\\0\\x01\\b\\x1b\\x7f', '`${alert(1)}`',"
     " '\\\\u0022); alert(1); (\\\\u0022']"},
    {"lone surrogates", "'surrogates'",
     "['\\uD800', 'a\\uDC00b', '\\uDC00\\uD800']",
     "['\\uFFFD', 'a\\uFFFDb', '\\uFFFD\\uFFFD']"},
    {"nested arrays", "'arrays'", "[[], [1, [2, [3, ['x', [true]]]]], [[]]]",
     "[[], [1, [2, [3, ['x', [true]]]]], [[]]]"},
    {"deep nesting", "'deep'", "[nest(64, 'leaf')]", "[nest(64, 'leaf')]"},
    {"deep nesting beside other arrays", "'mixed'",
     "[[], [1, ['x', [true]]], nest(64, 'leaf')]",
     "[[], [1, ['x', [true]]], nest(64, 'leaf')]"},
    {"kinds not carried", "'others'",
     "[undefined, {a: 1}, function() {}, () => 1, new Date(0)]",
     "[null, null, null, null, null]"},
    {"name breaks out with a double quote", "'\"); alert(1); (\"'", "['x']",
     "['x']"},
    {"name breaks out with a single quote", "\"'); alert(1); ('\"", "['x']",
     "['x']"},
    {"name closes the script element", "'</script><script>alert(1)//'", "['x']",
     "['x']"},
    {"name holds line terminators and controls",
     "'\\n\\r\\u2028\\u2029\\0\\x1f'", "['x']", "['x']"},
    {"name is not ASCII", "'\\u00e9v\\u00e9nement \\u{1F600}'", "['x']",
     "['x']"},
    {"name breaks out of the JSON text",
     "'\", \"args\": [alert(1)], \"x\": \"'", "['x']", "['x']"},
};

TEST_P(RoundTripTest, CallbacksReceiveWhatThePageSent) {
  for (const RoundTripCase& c : kCases) {
    SCOPED_TRACE(c.label);
    std::unique_ptr<PageConnection> page = GetParam().create();

    const std::string page_script =
        std::string(kPageHelpers) + "var name = " + c.name +
        ";\nvar sent = " + c.sent + ";\nvar want = " + c.received +
        ";\nvar got = [];\n"
        "uCef.addEvent(name, function() { got.push(Array.from(arguments)); "
        "});\n"
        "uCef.triggerEvent(name, sent);\n";
    const PageScriptResult triggered = page->RunPageScript(page_script);
    ASSERT_TRUE(triggered.ok) << triggered.exception;

    // The host side: decode, then answer through the frame the message came
    // through with the same event.
    const std::vector<ReceivedMessage> messages = page->TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    const DecodeResult decoded = DecodeClientEvent(messages[0].message);
    ASSERT_EQ(decoded.status, DecodeStatus::kDecoded) << decoded.error;
    EXPECT_EQ(DeliverEvent(messages[0].frame, decoded.event.name,
                           decoded.event.arguments),
              "");

    const PageScriptResult verdict =
        page->RunPageScript("got.length === 1 && same(got[0], want) && !ran");
    ASSERT_TRUE(verdict.ok) << verdict.exception;
    const PageScriptResult seen =
        page->RunPageScript("JSON.stringify(got) + ' ran=' + ran");
    EXPECT_EQ(verdict.value, "true") << seen.value;
    EXPECT_TRUE(page->TakeMessages().empty());
  }
}

// The host program's usual shape: a dispatcher whose handler answers at
// once, from inside the message's arrival, through either entry point.
TEST_P(RoundTripTest, DispatcherHandlerAnswersThePage) {
  std::unique_ptr<PageConnection> page = GetParam().create();
  ClientEventDispatcher dispatcher;
  std::vector<std::string> problems;
  dispatcher.SetProblemHandler(
      [&problems](CefRefPtr<CefFrame>, const DispatchProblem& problem) {
        problems.push_back(problem.event_name.ToString());
      });
  dispatcher.SetHandler(CefString("question"), [](CefRefPtr<CefFrame> frame,
                                                  const ClientEvent& event) {
    CefRefPtr<CefListValue> answer = CefListValue::Create();
    answer->SetString(
        0, CefString("re: " + event.arguments->GetString(0).ToString()));
    answer->SetList(1, event.arguments->Copy());
    EXPECT_EQ(DeliverEvent(frame, CefString("answer"), answer), "");
  });

  const PageScriptResult triggered =
      page->RunPageScript(std::string(kPageHelpers) +
                          "var answers = [];\n"
                          "uCef.addEvent('answer', (text, args) =>"
                          " answers.push([text, args]));\n"
                          "uCef.triggerEvent('question', ['why?', 42]);\n"
                          "uCef.triggerEvent('question', ['and?']);\n"
                          "uCef.triggerEvent('unheard', []);\n");
  ASSERT_TRUE(triggered.ok) << triggered.exception;

  const std::vector<ReceivedMessage> messages = page->TakeMessages();
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(dispatcher.Dispatch(messages[0].frame, messages[0].message),
            DispatchOutcome::kHandled);
  EXPECT_TRUE(dispatcher.OnProcessMessageReceived(
      messages[1].frame->GetBrowser(), messages[1].frame, PID_RENDERER,
      messages[1].message));
  EXPECT_FALSE(dispatcher.OnProcessMessageReceived(
      messages[2].frame->GetBrowser(), messages[2].frame, PID_RENDERER,
      messages[2].message));
  EXPECT_EQ(problems, std::vector<std::string>{"unheard"});

  const PageScriptResult verdict = page->RunPageScript(
      "same(answers, [['re: why?', ['why?', 42]], ['re: and?', ['and?']]])"
      " && !ran");
  ASSERT_TRUE(verdict.ok) << verdict.exception;
  EXPECT_EQ(verdict.value, "true")
      << page->RunPageScript("JSON.stringify(answers)").value;
}

}  // namespace
}  // namespace hostkit
