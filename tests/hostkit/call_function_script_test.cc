/*
 * Checks the way from an event name and an argument list to a script that runs in a page.
 * BuildCallFunctionScript turns the two into script text or an error, and DeliverEvent hands that
 * text to a frame or returns the reason it did not. The delivery cases run the built script in an
 * engine that has loaded the page's event script, then compare what the callback received with an
 * expected expression. The other tests mostly use a recording frame, where the number of recorded
 * scripts tells a delivery from a refusal.
 */
#include "hostkit/call_function_script.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "hostkit/json_call_text.h"
#include "message/bounds.h"
#include "tests/hostkit/hostile_strings.h"
#include "tests/hostkit/recording_frame.h"
#include "tests/hostkit/script_engine.h"
#include "tests/hostkit/test_values.h"

namespace hostkit {
namespace {

using hostkit_test::Binary;
using hostkit_test::Bool;
using hostkit_test::Dictionary;
using hostkit_test::Double;
using hostkit_test::Int;
using hostkit_test::List;
using hostkit_test::ListOf;
using hostkit_test::Nested;
using hostkit_test::Null;
using hostkit_test::Printable;
using hostkit_test::String;

// Deep equality that tells -0 from 0; objects compare by own keys.
const char kSame[] = R"(
function same(a, b) {
  if (Array.isArray(a)) {
    return Array.isArray(b) && a.length === b.length &&
        a.every((x, i) => same(x, b[i]));
  }
  if (a !== null && typeof a === 'object') {
    if (b === null || typeof b !== 'object' || Array.isArray(b)) return false;
    const keys = Object.keys(a);
    return keys.length === Object.keys(b).length &&
        keys.every((k) => k in b && same(a[k], b[k]));
  }
  return Object.is(a, b);
}
)";

// One event to deliver, with the value its callback must see, written as script so that the
// comparison happens inside the engine.
struct DeliveryCase {
  std::string label;
  std::u16string event_name;
  // A factory, so the list is built when the loop reaches the case and not when the table is made.
  std::function<CefRefPtr<CefListValue>()> arguments;
  // Script expression for the arguments the callback must receive; may use
  // the globals s0, s1, ... set to |strings|.
  std::string expected;
  // Entry i becomes the global s<i>, which lets |expected| refer to text that would be hard to
  // quote in script source.
  std::vector<std::u16string> strings;
};

// Fixed cases for the kinds of value come first, then one case for each hostile string.
std::vector<DeliveryCase> DeliveryCases() {
  std::vector<DeliveryCase> cases = {
      {"no arguments", u"ping", [] { return ListOf({}); }, "[]", {}},
      {"simple kinds",
       u"chat",
       [] {
         // -2147483647 - 1 spells the smallest 32-bit int, because 2147483648 alone does not fit
         // an int. The -0.0 entry needs the Object.is in same(): with === a script that wrote 0
         // would pass.
         return ListOf({String(u"hi"), Bool(true), Bool(false), Null(), Int(5),
                        Int(-2147483647 - 1), Double(2.5), Double(-0.0),
                        Double(0.1), Double(1e300)});
       },
       "['hi', true, false, null, 5, -2147483648, 2.5, -0, 0.1, 1e300]",
       {}},
      {"nested lists",
       u"list",
       [] {
         // The empty list at the end must arrive as an empty array, not vanish or become null.
         return ListOf(
             {List({Int(1), List({Int(2), List({Int(3)})})}), List({})});
       },
       "[[1, [2, [3]]], []]",
       {}},
      {"dictionary",
       u"dict",
       [] {
         // same() looks keys up by name, so this case does not depend on the order in which the
         // script writes them.
         return ListOf({Dictionary(
             {{u"a", Int(1)}, {u"b", List({Bool(true), String(u"x")})}})});
       },
       "[{a: 1, b: [true, 'x']}]",
       {}},
      {"deepest nesting",
       u"deep",
       [] { return ListOf({Nested(kMaxNestingDepth, Int(7))}); },
       "(() => { let v = 7; for (let i = 0; i < " +
           std::to_string(kMaxNestingDepth) +
           "; ++i) v = [v]; return [v]; })()",
       {}},
  };
  for (const hostkit_test::HostileString& hostile :
       hostkit_test::HostileStrings()) {
    // The factory below captures this copy by value, so the case does not lean on |hostile| once
    // the iteration ends.
    const std::u16string text = hostile.text;
    // CEF keeps value strings in UTF-8 (a lone surrogate is U+FFFD there);
    // the event name is a CefString and keeps every unit.
    const std::u16string stored = String(text)->GetString().ToString16();
    cases.push_back({std::string("hostile: ") + hostile.label,
                     text,
                     [text] {
                       // Puts the text in each place a string can take: a direct argument, a list
                       // entry, a dictionary key and its value. The expected side writes the key
                       // as [s0], since a plain s0 would name a key "s0". A computed key is also
                       // an own property for a name such as __proto__.
                       return ListOf({String(text), List({String(text)}),
                                      Dictionary({{text, String(text)}})});
                     },
                     "[s0, [s0], {[s0]: s0}]",
                     {stored}});
  }
  return cases;
}

// The order inside the loop matters: page script, then globals, then the callback, then the built
// script. A callback added after the script ran would miss the event.
TEST(CallFunctionScriptTest, PageCallbacksReceiveExactlyTheArguments) {
  const std::u16string page_script =
      hostkit_test::ReadAsciiFile(BRAMBLE_PAGE_EVENT_SCRIPT);
  // Registering a callback depends on the page script, so there is no point in going on without
  // its text.
  ASSERT_FALSE(page_script.empty());

  for (const DeliveryCase& c : DeliveryCases()) {
    SCOPED_TRACE(c.label);
    const CallScript call =
        BuildCallFunctionScript(CefString(c.event_name), c.arguments());
    // ASSERT_TRUE returns from the test body, so a failure here also skips the cases after it; the
    // EXPECT_EQ at the end of the loop lets them run.
    ASSERT_TRUE(call.ok()) << call.error;
    const std::u16string script = call.script.ToString16();
    // The whole script must be printable ASCII, 0x20 to 0x7E. A raw newline (0x0A), a raw U+00E9
    // or a raw U+2028 would fail here, so such units have to be written as escapes.
    for (const char16_t unit : script)
      ASSERT_TRUE(unit >= 0x20 && unit < 0x7F) << Printable(script);

    // A new engine for each case keeps callbacks and globals such as |received| from leaking into
    // the next one.
    hostkit_test::ScriptEngine engine;
    std::u16string error;
    ASSERT_TRUE(engine.Run(page_script, nullptr, &error)) << Printable(error);
    ASSERT_TRUE(engine.Run(std::string(kSame)));
    for (size_t i = 0; i < c.strings.size(); ++i)
      engine.SetGlobalString("s" + std::to_string(i), c.strings[i]);
    // This is the name as given, not the stored form in s0: the builder gets it as a CefString,
    // and the two must match unit for unit for the callback to fire.
    engine.SetGlobalString("eventName", c.event_name);
    // alert() is replaced by a flag, so text that escapes its string literal and calls it is
    // noticed even when the arguments look right. Each call adds one array to |received|, which
    // counts the calls as well.
    ASSERT_TRUE(engine.Run(
        std::string("var ran = false; function alert() { ran = true; }\n"
                    "var received = [];\n"
                    "uCef.addEvent(eventName, function() {\n"
                    "  received.push(Array.from(arguments));\n"
                    "});")));

    ASSERT_TRUE(engine.Run(script, nullptr, &error)) << Printable(error) << "\n"
                                                     << Printable(script);

    std::u16string verdict;
    // Asks for exactly one call: a lost event gives length 0 and a doubled one gives 2, and both
    // fail before the arguments are compared.
    ASSERT_TRUE(engine.Run("received.length === 1 && same(received[0], " +
                               c.expected + ") && !ran",
                           &verdict, &error))
        << Printable(error);
    std::u16string got;
    // Serves the failure message only. JSON.stringify prints -0 as 0, so it could not replace
    // same() as the check.
    engine.Run(std::string("JSON.stringify(received) + ' ran=' + ran"), &got);
    EXPECT_EQ(verdict, u"true") << Printable(got) << "\n" << Printable(script);
  }
}

// One value that cannot be written fails the whole call; there is no partial script with the value
// dropped.
TEST(CallFunctionScriptTest, ArgumentsWithoutJsonFormGiveNoScript) {
  // The binary sits at index 0 of the list that is argument 1, hence the path args[1][0] in the
  // error.
  const CallScript binary = BuildCallFunctionScript(
      CefString("e"), ListOf({String(u"ok"), List({Binary("\xff")})}));
  EXPECT_FALSE(binary.ok());
  EXPECT_EQ(binary.error, "args[1][0]: binary value has no JSON form");
  EXPECT_TRUE(binary.script.empty());

  // One level deeper than the "deepest nesting" case above, which must work; together they pin the
  // limit from both sides.
  const CallScript deep = BuildCallFunctionScript(
      CefString("e"), ListOf({Nested(kMaxNestingDepth + 1, Null())}));
  EXPECT_FALSE(deep.ok());
  EXPECT_TRUE(deep.script.empty());
}

TEST(CallFunctionScriptTest, DeliverEventRunsTheScriptInTheFrame) {
  CefRefPtr<hostkit_test::RecordingFrame> frame =
      new hostkit_test::RecordingFrame();

  // An empty string means the script was handed over; other text is the reason it was not.
  EXPECT_EQ(DeliverEvent(frame, CefString("chat"), ListOf({String(u"hi")})),
            "");
  ASSERT_EQ(frame->scripts.size(), 1u);
  EXPECT_EQ(frame->scripts[0].code,
            BuildCallFunctionScript(CefString("chat"), ListOf({String(u"hi")}))
                .script);
  EXPECT_EQ(frame->scripts[0].url.ToString(), "https://page.test/");

  // The builder's error comes back unchanged, and the count stays at 1 because nothing reached the
  // frame.
  EXPECT_EQ(DeliverEvent(frame, CefString("chat"), ListOf({Binary("x")})),
            "args[0]: binary value has no JSON form");
  EXPECT_EQ(frame->scripts.size(), 1u);

  EXPECT_EQ(DeliverEvent(nullptr, CefString("chat"), ListOf({})), "no frame");
  // Same frame and event name as the delivery that worked, so the refusal can only come from the
  // frame's state.
  frame->valid = false;
  EXPECT_EQ(DeliverEvent(frame, CefString("chat"), ListOf({})),
            "the frame is no longer valid");
  EXPECT_EQ(frame->scripts.size(), 1u);
}

// A list read from a message is a reference into it: kept past the
// message it is invalid and reads as empty, so delivering it would hand the
// page an event without its arguments. Both ways of delivering refuse; the
// same list while the message lives still goes.
TEST(CallFunctionScriptTest, AListKeptPastItsMessageIsRefused) {
  CefRefPtr<hostkit_test::RecordingFrame> frame =
      new hostkit_test::RecordingFrame();
  // Declared outside the block so that it outlives |message| and |decoded|, which release the
  // message at the closing brace.
  CefRefPtr<CefListValue> kept;
  {
    CefRefPtr<CefProcessMessage> message = hostkit_test::ClientEventMessage(
        u"chat", {List({String(u"hi"), Int(1)})});
    const DecodeResult decoded = DecodeClientEvent(message);
    ASSERT_EQ(decoded.status, DecodeStatus::kDecoded);
    // Index 0 counts from the first event argument, so this is the nested list and not an entry of
    // the message's header.
    kept = decoded.event.arguments.GetList(0);
    ASSERT_TRUE(kept);
    EXPECT_EQ(DeliverEvent(frame, CefString("chat"), kept), "");
    ASSERT_EQ(frame->scripts.size(), 1u);
  }
  // Everything below depends on this: if the list were still valid, the refusals would test
  // nothing.
  ASSERT_FALSE(kept->IsValid());
  const std::string invalid =
      "the argument list is no longer valid (a list from a message is valid "
      "only while the message is)";
  EXPECT_EQ(DeliverEvent(frame, CefString("chat"), kept), invalid);
  // The overload for EventArguments, starting at entry 0 and so covering the same list.
  EXPECT_EQ(DeliverEvent(frame, CefString("chat"), EventArguments(kept, 0)),
            invalid);
  EXPECT_FALSE(BuildCallFunctionScript(CefString("chat"), kept).ok());
  EXPECT_EQ(frame->scripts.size(), 1u);
  // No list at all is no arguments, as before.
  EXPECT_EQ(DeliverEvent(frame, CefString("chat"), CefRefPtr<CefListValue>()),
            "");
  // One delivery from inside the block and one without a list; the refused ones in between added
  // nothing.
  EXPECT_EQ(frame->scripts.size(), 2u);
}

// A script longer than a frame can take is refused, not handed over as if
// it could be sent; one unit shorter goes.
TEST(CallFunctionScriptTest, AScriptNoFrameCanTakeIsAnError) {
  // Measures what surrounds the text. An x takes one unit, so the bound minus this size is the
  // longest run of x that fits. If the bound were 100 and the empty script 30, 70 would go and 71
  // would not.
  const size_t empty_size =
      BuildCallFunctionScript(CefString("e"), ListOf({String(u"")}))
          .script.length();
  const size_t fits = bridge_bounds::kMaxScriptUnits - empty_size;
  CefRefPtr<hostkit_test::RecordingFrame> frame =
      new hostkit_test::RecordingFrame();
  EXPECT_EQ(DeliverEvent(frame, CefString("e"),
                         ListOf({String(std::u16string(fits, u'x'))})),
            "");
  ASSERT_EQ(frame->scripts.size(), 1u);
  EXPECT_EQ(frame->scripts[0].code.length(), bridge_bounds::kMaxScriptUnits);
  // Emptied so that the check at the end sees only what the refused calls might have added.
  frame->scripts.clear();

  const std::string error = DeliverEvent(
      frame, CefString("e"), ListOf({String(std::u16string(fits + 1, u'x'))}));
  EXPECT_NE(error.find("more than the"), std::string::npos) << error;
  // Quotes grow fourfold on the way: a quarter of the bound is enough.
  EXPECT_FALSE(
      BuildCallFunctionScript(CefString("e"),
                              ListOf({String(std::u16string(
                                  bridge_bounds::kMaxScriptUnits / 4, u'"'))}))
          .ok());
  EXPECT_TRUE(frame->scripts.empty());
}

}  // namespace
}  // namespace hostkit
