// Page to host and back through the real executable with the host kit: the
// page raises an event, the kit decodes the "TriggerClientEvent" that
// arrives over the channel, and the kit's uCef.callFunction script, run in
// the frame the message came through, hands the same values to the page's
// callbacks.
#include <memory>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "hostkit/call_function_script.h"
#include "hostkit/client_event.h"
#include "hostkit/client_event_dispatcher.h"
#include "tests/e2e/executable_page.h"

namespace e2e {
namespace {

using hostkit_test::PageConnection;
using hostkit_test::PageScriptResult;
using hostkit_test::ReceivedMessage;

// Deep equality that tells -0 from 0, and a trap that text would spring if
// it ever ran as code.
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
  const char* sent;      // Script expression: the arguments the page sends.
  const char* received;  // Script expression: what its callback must get.
};

const RoundTripCase kCases[] = {
    {"numbers",
     "[0, -0, 1.5, 0.1 + 0.2, 2 ** 53 + 2, 5e-324, -1e300, 4294967295]",
     "[0, -0, 1.5, 0.1 + 0.2, 2 ** 53 + 2, 5e-324, -1e300, 4294967295]"},
    {"booleans and null", "[true, false, null]", "[true, false, null]"},
    {"text in every plane",
     "['', '\\u00e9t\\u00e9', '\\u4e2d', '\\u{1F600}', '\\0\\x1f\\u2028']",
     "['', '\\u00e9t\\u00e9', '\\u4e2d', '\\u{1F600}', '\\0\\x1f\\u2028']"},
    {"text that breaks out of scripts",
     "['\"); alert(1); (\"', '</script><script>alert(1)</script>',"
     " 'a\\nalert(1)//', '\\\\', '`${alert(1)}`']",
     "['\"); alert(1); (\"', '</script><script>alert(1)</script>',"
     " 'a\\nalert(1)//', '\\\\', '`${alert(1)}`']"},
    {"lone surrogates", "['\\uD800', 'a\\uDC00b']", "['\\uFFFD', 'a\\uFFFDb']"},
    {"nested and deep arrays", "[[], [1, ['x', [true]]], nest(64, 'leaf')]",
     "[[], [1, ['x', [true]]], nest(64, 'leaf')]"},
    {"kinds not carried", "[undefined, {a: 1}, () => 1]", "[null, null, null]"},
};

TEST(KitRoundTripTest, CallbacksReceiveWhatThePageSent) {
  for (const RoundTripCase& c : kCases) {
    SCOPED_TRACE(c.label);
    std::unique_ptr<PageConnection> page = CreateExecutablePage();
    const PageScriptResult triggered = page->RunPageScript(
        std::string(kPageHelpers) + "var sent = " + c.sent +
        ";\nvar want = " + c.received +
        ";\nvar got = [];\n"
        "uCef.addEvent('trip', (...args) => got.push(args));\n"
        "uCef.triggerEvent('trip', sent);\n");
    ASSERT_TRUE(triggered.ok) << triggered.exception;

    const std::vector<ReceivedMessage> messages = page->TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    const hostkit::DecodeResult decoded =
        hostkit::DecodeClientEvent(messages[0].message);
    ASSERT_EQ(decoded.status, hostkit::DecodeStatus::kDecoded) << decoded.error;
    EXPECT_EQ(hostkit::DeliverEvent(messages[0].frame, decoded.event.name,
                                    decoded.event.arguments),
              "");

    const PageScriptResult verdict =
        page->RunPageScript("got.length === 1 && same(got[0], want) && !ran");
    ASSERT_TRUE(verdict.ok) << verdict.exception;
    EXPECT_EQ(verdict.value, "true")
        << page->RunPageScript("JSON.stringify(got) + ' ran=' + ran").value;
  }
}

// The host program's usual shape: the dispatcher's handler answers at once,
// from inside the message's arrival.
TEST(KitRoundTripTest, DispatcherHandlerAnswersThePage) {
  std::unique_ptr<PageConnection> page = CreateExecutablePage();
  hostkit::ClientEventDispatcher dispatcher;
  dispatcher.SetHandler(
      CefString("question"),
      [](CefRefPtr<CefFrame> frame, const hostkit::ClientEvent& event) {
        CefRefPtr<CefListValue> answer = CefListValue::Create();
        answer->SetString(0, "re: " + event.arguments->GetString(0).ToString());
        answer->SetList(1, event.arguments->Copy());
        EXPECT_EQ(hostkit::DeliverEvent(frame, CefString("answer"), answer),
                  "");
      });
  const PageScriptResult triggered =
      page->RunPageScript(std::string(kPageHelpers) +
                          "var answers = [];\n"
                          "uCef.addEvent('answer', (text, args) =>"
                          " answers.push([text, args]));\n"
                          "uCef.triggerEvent('question', ['why?', 42]);\n");
  ASSERT_TRUE(triggered.ok) << triggered.exception;
  const std::vector<ReceivedMessage> messages = page->TakeMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(dispatcher.Dispatch(messages[0].frame, messages[0].message),
            hostkit::DispatchOutcome::kHandled);

  const PageScriptResult verdict = page->RunPageScript(
      "same(answers, [['re: why?', ['why?', 42]]]) && !ran");
  ASSERT_TRUE(verdict.ok) << verdict.exception;
  EXPECT_EQ(verdict.value, "true")
      << page->RunPageScript("JSON.stringify(answers)").value;
}

}  // namespace
}  // namespace e2e
