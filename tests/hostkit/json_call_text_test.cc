// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "hostkit/json_call_text.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "gtest/gtest.h"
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
using hostkit_test::String;

// The number grammar of JSON (RFC 8259, section 6).
bool IsJsonNumber(const std::string& text) {
  // The cursor moves past one part of the grammar at a time: sign, integer, fraction, exponent.
  // Empty text fails at the integer part, as do "inf" and "nan".
  size_t i = 0;
  // Reports whether it took at least one digit, which is what makes "1." and "1e+" fail below.
  auto digits = [&] {
    const size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
      ++i;
    return i > start;
  };
  if (i < text.size() && text[i] == '-')
    ++i;
  // A leading zero is taken alone. For "01" the cursor stops at 1 of 2 characters, neither a
  // fraction nor an exponent follows, and the comparison at the end refuses it.
  if (i < text.size() && text[i] == '0')
    ++i;
  else if (!digits())
    return false;
  if (i < text.size() && text[i] == '.') {
    ++i;
    if (!digits())
      return false;
  }
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
      ++i;
    if (!digits())
      return false;
  }
  // Leftover text means no match: "1 " and "1.2.3" both start with a valid number.
  return i == text.size();
}

// The value is a function so that each case builds its own only when the loop reaches it, under
// that case's trace.
struct JsonCase {
  const char* label;
  std::function<CefRefPtr<CefValue>()> value;
  std::u16string json;
};

// Expected texts are compact, with no spaces. A double with an integral value loses its fraction,
// so 1.0 and Int(1) give the same text, while -0.0 keeps its sign. The smallest int is spelled as
// a subtraction because 2147483648 does not fit an int before the minus applies.
TEST(JsonCallTextTest, WritesEveryValueKind) {
  const JsonCase cases[] = {
      {"null", [] { return Null(); }, u"null"},
      {"true", [] { return Bool(true); }, u"true"},
      {"false", [] { return Bool(false); }, u"false"},
      {"zero", [] { return Int(0); }, u"0"},
      {"int min", [] { return Int(-2147483647 - 1); }, u"-2147483648"},
      {"int max", [] { return Int(2147483647); }, u"2147483647"},
      {"double", [] { return Double(2.5); }, u"2.5"},
      {"integral double", [] { return Double(1.0); }, u"1"},
      {"negative zero", [] { return Double(-0.0); }, u"-0"},
      {"tenth", [] { return Double(0.1); }, u"0.1"},
      {"large", [] { return Double(1e21); }, u"1e+21"},
      {"empty list", [] { return List({}); }, u"[]"},
      {"nested lists",
       [] {
         return List({Int(1), List({Int(2), List({Int(3)})})});
       },
       u"[1,[2,[3]]]"},
      {"mixed list",
       [] {
         return List({Null(), Bool(false), Double(-1.5), String(u"a")});
       },
       u"[null,false,-1.5,\"a\"]"},
      {"empty dictionary", [] { return Dictionary({}); }, u"{}"},
      {"dictionary",
       [] {
         return Dictionary({{u"k\"ey", List({Bool(true)})}});
       },
       u"{\"k\\\"ey\":[true]}"},
  };
  for (const JsonCase& c : cases) {
    SCOPED_TRACE(c.label);
    const JsonText json = ValueToJson(c.value());
    // A failed assertion leaves the whole test, so later cases do not run; a mismatch in the text
    // below lets them go on.
    ASSERT_TRUE(json.ok()) << json.error;
    EXPECT_EQ(json.text, c.json);
  }
}

struct StringCase {
  const char* label;
  std::u16string text;
  std::u16string json;
};

TEST(JsonCallTextTest, EscapesStringsIntoValidJson) {
  const StringCase cases[] = {
      {"empty", u"", u"\"\""},
      {"plain", u"hi there", u"\"hi there\""},
      {"quote", u"a\"b", u"\"a\\\"b\""},
      {"backslash", u"a\\b", u"\"a\\\\b\""},
      {"short escapes", u"\b\f\n\r\t", u"\"\\b\\f\\n\\r\\t\""},
      {"other controls", std::u16string(u"\0\x01\x1f", 3),
       u"\"\\u0000\\u0001\\u001f\""},
      {"delete stays raw", u"\x7f", u"\"\x7f\""},
      {"line separators", u"\u2028\u2029", u"\"\\u2028\\u2029\""},
      // A CEF value keeps strings in UTF-8: a lone surrogate is U+FFFD there.
      // Names, which are no values, keep theirs (CallTextHoldsMethodAndArgs).
      {"lone high surrogate",
       u"a\xD800"
       u"b",
       u"\"a\uFFFDb\""},
      {"lone low surrogate", u"\xDC00", u"\"\uFFFD\""},
      {"high surrogate at the end", u"x\xDBFF", u"\"x\uFFFD\""},
      {"pair in wrong order", u"\xDC00\xD800", u"\"\uFFFD\uFFFD\""},
      {"surrogate pair stays raw", u"\xD83D\xDE00", u"\"\xD83D\xDE00\""},
      {"non-ASCII stays raw", u"\u00e9\u4e2d", u"\"\u00e9\u4e2d\""},
      {"script end tag", u"</script>", u"\"</script>\""},
      {"breakout attempt", u"\"); alert(1); (\"",
       u"\"\\\"); alert(1); (\\\"\""},
  };
  for (const StringCase& c : cases) {
    SCOPED_TRACE(c.label);
    const JsonText json = ValueToJson(String(c.text));
    ASSERT_TRUE(json.ok()) << json.error;
    EXPECT_EQ(json.text, c.json);
  }
}

TEST(JsonCallTextTest, DoublesReadBackExactly) {
  // 0.1 + 0.2 needs all 17 significant digits, 0.30000000000000004. The literal 9007199254740993.0
  // is 2^53 + 1, which no double holds, so the value tested is its rounded neighbour.
  const double kDoubles[] = {0.1,
                             0.1 + 0.2,
                             1.0 / 3.0,
                             -2.0 / 3.0,
                             9007199254740993.0,
                             123456789012345678901.0,
                             1e22,
                             1e-7,
                             -1e-300,
                             DBL_MAX,
                             -DBL_MAX,
                             DBL_MIN,
                             std::numeric_limits<double>::denorm_min(),
                             std::nextafter(1.0, 2.0),
                             4294967296.5};
  for (const double number : kDoubles) {
    const JsonText json = ValueToJson(Double(number));
    ASSERT_TRUE(json.ok()) << json.error;
    // Number text is ASCII, so narrowing each UTF-16 unit to a char loses nothing.
    const std::string text(json.text.begin(), json.text.end());
    SCOPED_TRACE(text);
    EXPECT_TRUE(IsJsonNumber(text));
    // -DBL_MAX reaches the limit exactly: -1.7976931348623157e+308 is a sign, 17 digits, a point
    // and a five-character exponent, 24 in all.
    EXPECT_LE(text.size(), 24u);
    const double read_back = std::strtod(text.c_str(), nullptr);
    // Bytes are compared to allow no tolerance. EXPECT_DOUBLE_EQ accepts a few units in the last
    // place and would take 1.0 for nextafter(1.0, 2.0).
    EXPECT_EQ(std::memcmp(&read_back, &number, sizeof number), 0);
  }
}

TEST(JsonCallTextTest, CallTextHoldsMethodAndArgs) {
  JsonText chat =
      BuildCallText(CefString("chat"), ListOf({String(u"hi"), Int(5)}));
  ASSERT_TRUE(chat.ok()) << chat.error;
  EXPECT_EQ(chat.text, u"{\"method\":\"chat\",\"args\":[\"hi\",5]}");

  JsonText ping = BuildCallText(CefString("ping"), ListOf({}));
  ASSERT_TRUE(ping.ok()) << ping.error;
  EXPECT_EQ(ping.text, u"{\"method\":\"ping\",\"args\":[]}");

  // A null list is written like an empty one, so the page finds an array in "args" either way.
  JsonText no_list = BuildCallText(CefString("ping"), nullptr);
  ASSERT_TRUE(no_list.ok()) << no_list.error;
  EXPECT_EQ(no_list.text, u"{\"method\":\"ping\",\"args\":[]}");

  JsonText hostile_name = BuildCallText(
      CefString(std::u16string(u"\"}\n\u2028\xD800")), ListOf({}));
  ASSERT_TRUE(hostile_name.ok()) << hostile_name.error;
  EXPECT_EQ(hostile_name.text,
            u"{\"method\":\"\\\"}\\n\\u2028\\ud800\",\"args\":[]}");
}

struct ErrorCase {
  const char* label;
  std::function<CefRefPtr<CefListValue>()> arguments;
  std::string error;
};

// Errors give the path to the offending value, with indexes from zero: args[1]["k"][1] is the
// second argument, its key "k", then the second item there. The depth message spells out 200, so a
// change to kMaxNestingDepth must change it here too.
TEST(JsonCallTextTest, RejectsWhatJsonCannotHold) {
  const ErrorCase cases[] = {
      {"binary argument",
       [] {
         return ListOf({Int(1), Binary("\x01\x02")});
       },
       "args[1]: binary value has no JSON form"},
      {"binary deep inside",
       [] {
         return ListOf(
             {Int(1), Dictionary({{u"k", List({Null(), Binary("x")})}})});
       },
       "args[1][\"k\"][1]: binary value has no JSON form"},
      {"nested one level too deep",
       [] { return ListOf({Nested(kMaxNestingDepth + 1, Int(1))}); },
       "nested more than 200 levels deep"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.label);
    const JsonText json = BuildCallText(CefString("event"), c.arguments());
    EXPECT_FALSE(json.ok());
    EXPECT_NE(json.error.find(c.error), std::string::npos) << json.error;
    // A failure leaves no partial text, even where args[0] could be written before args[1] was
    // refused.
    EXPECT_TRUE(json.text.empty());
  }
}

// The bound counts levels within one argument; the call's own object and "args" list are not
// charged to it.
TEST(JsonCallTextTest, NestingUpToTheBoundIsWritten) {
  const JsonText json = BuildCallText(
      CefString("deep"), ListOf({Nested(kMaxNestingDepth, Int(7))}));
  ASSERT_TRUE(json.ok()) << json.error;
  // One more bracket than the bound opens here, the first being that of "args" itself.
  const std::u16string expected =
      u"{\"method\":\"deep\",\"args\":[" +
      std::u16string(kMaxNestingDepth, u'[') + u"7" +
      std::u16string(kMaxNestingDepth, u']') + u"]}";
  EXPECT_EQ(json.text, expected);

  // The same bound holds for a value written without a call around it: 200 levels pass and 201
  // fail.
  const JsonText value = ValueToJson(Nested(kMaxNestingDepth, Null()));
  EXPECT_TRUE(value.ok()) << value.error;
  EXPECT_FALSE(ValueToJson(Nested(kMaxNestingDepth + 1, Null())).ok());
}

}  // namespace
}  // namespace hostkit
