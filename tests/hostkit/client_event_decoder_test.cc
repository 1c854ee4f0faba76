// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "hostkit/client_event_decoder.h"

#include <functional>
#include <string>

#include "gtest/gtest.h"
#include "tests/hostkit/test_values.h"

namespace hostkit {
namespace {

using hostkit_test::Bool;
using hostkit_test::ClientEventMessage;
using hostkit_test::Double;
using hostkit_test::Int;
using hostkit_test::List;
using hostkit_test::Message;
using hostkit_test::Null;
using hostkit_test::String;

// A message the decoder must turn down, with the status it must give.
struct RejectCase {
  const char* label;
  std::function<CefRefPtr<CefProcessMessage>()> message;
  DecodeStatus status;
  const char* error_part;  // Expected within the error text.
};

// Two refusals are kept apart. A message under another name is kNotClientEvent and carries no
// error; one under the right name with a wrong layout is kMalformed and says what is wrong.
TEST(ClientEventDecoderTest, RejectsWhatIsNotAWellFormedClientEvent) {
  const RejectCase cases[] = {
      {"another message", [] { return Message("Other", {String(u"x")}); },
       DecodeStatus::kNotClientEvent, ""},
      {"name differs in case",
       [] {
         // The entries form a valid event, so only the name can be the reason; it is compared with
         // case.
         return Message("triggerclientevent", {String(u"x"), Int(0)});
       },
       DecodeStatus::kNotClientEvent, ""},
      {"name with a suffix",
       [] {
         // The whole name has to match, so a prefix is not enough.
         return Message("TriggerClientEvent2", {String(u"x"), Int(0)});
       },
       DecodeStatus::kNotClientEvent, ""},
      {"null message", [] { return CefRefPtr<CefProcessMessage>(); },
       DecodeStatus::kNotClientEvent, ""},
      {"empty list", [] { return Message("TriggerClientEvent", {}); },
       DecodeStatus::kMalformed, "0 entries"},
      {"name only",
       [] { return Message("TriggerClientEvent", {String(u"ping")}); },
       DecodeStatus::kMalformed, "1 entries"},
      {"name is an int",
       [] {
         // Entry types are not converted: an int is refused as a name, not turned into the text
         // "5".
         return Message("TriggerClientEvent", {Int(5), Int(0)});
       },
       DecodeStatus::kMalformed, "entry 0 (event name) is int"},
      {"name is null",
       [] {
         return Message("TriggerClientEvent", {Null(), Int(0)});
       },
       DecodeStatus::kMalformed, "entry 0 (event name) is null"},
      {"count is a double",
       [] {
         // Zero is the right count here, so the type alone is at fault: even a whole double is not
         // taken for an int.
         return Message("TriggerClientEvent", {String(u"ping"), Double(0)});
       },
       DecodeStatus::kMalformed, "entry 1 (argument count) is double"},
      {"count is a string",
       [] {
         return Message("TriggerClientEvent", {String(u"ping"), String(u"0")});
       },
       DecodeStatus::kMalformed, "entry 1 (argument count) is string"},
      {"count too large",
       [] {
         // Three entries less the name and the count leave one argument, while the count claims 2.
         return Message("TriggerClientEvent",
                        {String(u"chat"), Int(2), String(u"hi")});
       },
       DecodeStatus::kMalformed, "argument count 2 but 1 arguments"},
      {"count too small",
       [] {
         // Surplus entries are an error too; they are not silently cut off at the count.
         return Message("TriggerClientEvent",
                        {String(u"chat"), Int(0), String(u"hi")});
       },
       DecodeStatus::kMalformed, "argument count 0 but 1 arguments"},
      {"negative count",
       [] {
         // No arguments follow, so -1 differs from the real number, 0, and the message is refused.
         return Message("TriggerClientEvent", {String(u"chat"), Int(-1)});
       },
       DecodeStatus::kMalformed, "argument count -1"},
  };
  for (const RejectCase& c : cases) {
    SCOPED_TRACE(c.label);
    const DecodeResult result = DecodeClientEvent(c.message());
    EXPECT_EQ(result.status, c.status);
    if (c.status == DecodeStatus::kMalformed) {
      // The error has to name the message as well as the fault, so that it makes sense on its own
      // in a log.
      EXPECT_NE(result.error.find("TriggerClientEvent"), std::string::npos)
          << result.error;
      EXPECT_NE(result.error.find(c.error_part), std::string::npos)
          << result.error;
    } else {
      EXPECT_EQ(result.error, "");
    }
    // Neither kind of refusal leaves a list behind, so list() is null unless the status is
    // kDecoded.
    EXPECT_FALSE(result.event.arguments.list());
  }
}

// The decoder does not judge names: an empty one and one full of script syntax both decode, so
// making the text fit for a script is left to the script builder.
TEST(ClientEventDecoderTest, DecodesNameAndArgumentsInOrder) {
  // The name is a string value, which CEF keeps in UTF-8.
  const std::u16string kNames[][2] = {
      {u"ping", u"ping"},
      {u"", u""},
      {u"\u00e9v\u00e9nement", u"\u00e9v\u00e9nement"},
      {u"\"); alert(1); (\"", u"\"); alert(1); (\""},
      {u"\xD800", u"\uFFFD"}};
  // The first column goes into the message and the second must come out; they differ only for the
  // lone surrogate.
  for (const auto& [name, decoded] : kNames) {
    const DecodeResult ping = DecodeClientEvent(ClientEventMessage(name, {}));
    ASSERT_EQ(ping.status, DecodeStatus::kDecoded) << ping.error;
    EXPECT_EQ(ping.event.name.ToString16(), decoded);
    // An event without arguments still has a list, unlike a refused message. The list holds the
    // name and the count, yet the size is 0 because it starts after them.
    ASSERT_TRUE(ping.event.arguments.list());
    EXPECT_EQ(ping.event.arguments->GetSize(), 0u);
  }

  const DecodeResult chat = DecodeClientEvent(ClientEventMessage(
      u"chat", {String(u"hi"), Bool(true), List({Int(1), List({Double(2.5)})}),
                Null()}));
  ASSERT_EQ(chat.status, DecodeStatus::kDecoded) << chat.error;
  EXPECT_EQ(chat.event.name.ToString16(), u"chat");
  const EventArguments& args = chat.event.arguments;
  // The message has six entries; the name and the count are skipped, which leaves 4, and index 0
  // is "hi".
  ASSERT_EQ(args->GetSize(), 4u);
  EXPECT_EQ(args->GetString(0).ToString16(), u"hi");
  EXPECT_EQ(args->GetType(1), VTYPE_BOOL);
  EXPECT_TRUE(args->GetBool(1));
  ASSERT_EQ(args->GetType(2), VTYPE_LIST);
  CefRefPtr<CefListValue> nested = args->GetList(2);
  ASSERT_EQ(nested->GetSize(), 2u);
  EXPECT_EQ(nested->GetInt(0), 1);
  // Two lists down, the double keeps its type and value.
  EXPECT_EQ(nested->GetList(1)->GetDouble(0), 2.5);
  EXPECT_EQ(args->GetType(3), VTYPE_NULL);
}

// Decoding copies nothing: the arguments are read in the message's own list
// (a received one is read-only), and Copy() gives a list of their own.
TEST(ClientEventDecoderTest, ArgumentsAreReadInPlaceAndCopiedOnRequest) {
  CefRefPtr<CefProcessMessage> message =
      ClientEventMessage(u"chat", {String(u"hi"), List({Int(1)})});
  const DecodeResult decoded = DecodeClientEvent(message);
  ASSERT_EQ(decoded.status, DecodeStatus::kDecoded) << decoded.error;
  const EventArguments& arguments = decoded.event.arguments;
  // IsSame asks whether both refer to the same underlying list, so a copy with equal content would
  // fail here.
  EXPECT_TRUE(arguments.list()->IsSame(message->GetArgumentList()));
  // Entries 0 and 1 are the name and the count, so argument i is entry i + 2 of the list.
  EXPECT_EQ(arguments.first(), 2u);
  // Past the end, as a list answers.
  EXPECT_EQ(arguments.GetType(2), VTYPE_INVALID);
  EXPECT_EQ(arguments.GetString(2).ToString(), "");
  EXPECT_FALSE(arguments.GetList(2));

  // The copy begins at the first argument, so it has 2 entries and not the message's 4.
  CefRefPtr<CefListValue> copy = arguments.Copy();
  ASSERT_EQ(copy->GetSize(), 2u);
  copy->SetString(0, CefString("changed"));
  // Changes the nested list through the copy. If the copy shared it with the message, the last
  // check would read 99 instead of 1.
  copy->GetList(1)->SetInt(0, 99);
  EXPECT_EQ(arguments.GetString(0).ToString16(), u"hi");
  EXPECT_EQ(arguments.GetList(1)->GetInt(0), 1);
}

}  // namespace
}  // namespace hostkit
