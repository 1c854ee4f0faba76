// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "hostkit/json_argument.h"

#include <string>

#include "gtest/gtest.h"
#include "hostkit/client_event_decoder.h"
#include "hostkit/json_call_text.h"
#include "hostkit/value_text.h"
#include "tests/hostkit/script_engine.h"
#include "tests/hostkit/test_values.h"

namespace hostkit {
namespace {

using hostkit::DescribeValue;
using hostkit_test::ClientEventMessage;
using hostkit_test::Int;
using hostkit_test::ListOf;
using hostkit_test::Null;
using hostkit_test::ScriptEngine;
using hostkit_test::String;

CefRefPtr<CefListValue> OneText(const std::u16string& text) {
  return ListOf({String(text)});
}

// The page's side as the guide shows it: JSON.stringify in V8, the text as
// the one argument of a "TriggerClientEvent", decoded as a host does.
TEST(JsonArgumentTest, ReadsWhatThePageWrote) {
  struct Case {
    const char* page_value;
    const char* arrives_as;  // Null: refused.
  };
  const Case cases[] = {
      // Integral numbers that fit an int are ints, the rest doubles.
      {"[0, 1, -7, 2147483647, 2147483648, 0.5, -0, 1e21]",
       "list [int 0, int 1, int -7, int 2147483647, double 2147483648, "
       "double 0.5, int 0, double 1e+21]"},
      // What JSON has no form for is null, inside arrays.
      {"[NaN, Infinity, undefined, () => 1, , 'x']",
       "list [null, null, null, null, null, string \"x\"]"},
      {"{b: [true, null], a: {}}",
       "dictionary {\"a\": dictionary {}, \"b\": list [bool true, null]}"},
      {"'\\u00e9 \\ud83d\\ude00 \"q\" \\\\'",
       "string \"\xC3\xA9 \xF0\x9F\x98\x80 \\\"q\\\" \\\\\""},
      // JSON.stringify escapes a lone surrogate, which CefParseJSON
      // refuses: CEF's libcef/common/json_impl.cc reads with
      // base::JSON_PARSE_RFC, without JSON_REPLACE_INVALID_CHARACTERS.
      {"['ok', '\\ud800']", nullptr},
      {"null", "null"},
      {"[[[[]]]]", "list [list [list [list []]]]"},
  };
  ScriptEngine engine;
  for (const Case& c : cases) {
    std::u16string text;
    ASSERT_TRUE(
        engine.Run("JSON.stringify(" + std::string(c.page_value) + ")", &text))
        << c.page_value;
    const DecodeResult decoded =
        DecodeClientEvent(ClientEventMessage(u"points", {String(text)}));
    ASSERT_EQ(decoded.status, DecodeStatus::kDecoded) << decoded.error;
    const JsonArgument argument =
        DecodeJsonArgument(decoded.event.arguments, 0);
    if (!c.arrives_as) {
      EXPECT_FALSE(argument.ok()) << c.page_value;
      continue;
    }
    ASSERT_TRUE(argument.ok()) << c.page_value << ": " << argument.error;
    EXPECT_EQ(DescribeValue(argument.value), c.arrives_as) << c.page_value;
  }
}

TEST(JsonArgumentTest, RefusesWithTheReason) {
  struct Case {
    const char* label;
    CefRefPtr<CefListValue> arguments;
    size_t index;
    const char* error;
  };
  const Case cases[] = {
      {"no list", nullptr, 0, "args[0]: no such argument (0 in all)"},
      {"past the end", OneText(u"1"), 1,
       "args[1]: no such argument (1 in all)"},
      {"an int", ListOf({String(u"1"), Int(1)}), 1, "args[1]: not a string"},
      {"null", ListOf({Null()}), 0, "args[0]: not a string"},
      {"empty text", OneText(u""), 0, "args[0]: not JSON text"},
      {"cut short", OneText(u"[1,"), 0, "args[0]: not JSON text"},
      {"trailing comma", OneText(u"[1,]"), 0, "args[0]: not JSON text"},
      {"two values", OneText(u"1 2"), 0, "args[0]: not JSON text"},
      {"script, not JSON", OneText(u"[NaN]"), 0, "args[0]: not JSON text"},
      {"lone surrogate escape", OneText(u"\"\\ud800\""), 0,
       "args[0]: not JSON text"},
  };
  for (const Case& c : cases) {
    const JsonArgument argument =
        DecodeJsonArgument(EventArguments(c.arguments, 0), c.index);
    EXPECT_FALSE(argument.ok()) << c.label;
    EXPECT_FALSE(argument.value) << c.label;
    EXPECT_EQ(argument.error.find(c.error), 0u)
        << c.label << ": " << argument.error;
  }
}

// What the helper accepts, DeliverEvent can send back to a page: the
// parser's nesting bound is the kit's.
TEST(JsonArgumentTest, NestsAsDeepAsTheKitWritesAndNoDeeper) {
  for (int depth : {kMaxNestingDepth, kMaxNestingDepth + 1}) {
    const std::u16string text =
        std::u16string(depth, u'[') + u"7" + std::u16string(depth, u']');
    const JsonArgument argument =
        DecodeJsonArgument(EventArguments(OneText(text), 0), 0);
    if (depth > kMaxNestingDepth) {
      EXPECT_FALSE(argument.ok()) << depth;
      continue;
    }
    ASSERT_TRUE(argument.ok()) << depth << ": " << argument.error;
    const JsonText back = ValueToJson(argument.value);
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_EQ(back.text, text);
  }
}

// Padding with whitespace keeps the parse itself cheap: the bound is on
// the text's bytes, before anything is parsed.
TEST(JsonArgumentTest, TextsPastTheByteBoundAreNotParsed) {
  {
    std::u16string at_bound(kMaxJsonArgumentBytes, u' ');
    at_bound[0] = u'1';
    const JsonArgument accepted =
        DecodeJsonArgument(EventArguments(OneText(at_bound), 0), 0);
    ASSERT_TRUE(accepted.ok()) << accepted.error;
    EXPECT_EQ(DescribeValue(accepted.value), "int 1");

    at_bound.push_back(u' ');
    const JsonArgument one_more =
        DecodeJsonArgument(EventArguments(OneText(at_bound), 0), 0);
    EXPECT_FALSE(one_more.ok());
    EXPECT_NE(one_more.error.find("more than " +
                                  std::to_string(kMaxJsonArgumentBytes)),
              std::string::npos)
        << one_more.error;
  }
  // Within the bound in UTF-16 units, past it in UTF-8 bytes: é is two.
  std::u16string wide(kMaxJsonArgumentBytes / 2 + 2, u'\u00e9');
  wide.front() = u'"';
  wide.back() = u'"';
  const JsonArgument too_wide =
      DecodeJsonArgument(EventArguments(OneText(wide), 0), 0);
  EXPECT_FALSE(too_wide.ok());
  EXPECT_NE(too_wide.error.find(std::to_string(kMaxJsonArgumentBytes + 2) +
                                " bytes of JSON text, more than"),
            std::string::npos)
      << too_wide.error;
}

}  // namespace
}  // namespace hostkit
