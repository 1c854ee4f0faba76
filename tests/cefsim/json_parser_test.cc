// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// CefParseJSON as hosts that send JSON text through a process message read
// it in the browser process: the kinds each text gives, and what does not
// parse.
#include <cstdio>
#include <string>

#include "include/cef_parser.h"
#include "include/cef_values.h"
#include "tests/cefsim/test_app.h"

namespace {

using cefsim_test::CefsimTest;

std::string Describe(CefRefPtr<CefValue> value);

std::string DescribeList(CefRefPtr<CefListValue> list) {
  std::string text = "[";
  for (size_t i = 0; i < list->GetSize(); ++i)
    text += (i ? "," : "") + Describe(list->GetValue(i));
  return text + "]";
}

std::string DescribeDictionary(CefRefPtr<CefDictionaryValue> dictionary) {
  CefDictionaryValue::KeyList keys;
  dictionary->GetKeys(keys);
  std::string text = "{";
  for (size_t i = 0; i < keys.size(); ++i) {
    text += (i ? "," : "") + keys[i].ToString() + ":" +
            Describe(dictionary->GetValue(keys[i]));
  }
  return text + "}";
}

// A compact form that tells ints from doubles.
std::string Describe(CefRefPtr<CefValue> value) {
  if (!value)
    return "<no value>";
  switch (value->GetType()) {
    case VTYPE_NULL:
      return "null";
    case VTYPE_BOOL:
      return value->GetBool() ? "true" : "false";
    case VTYPE_INT:
      return "i" + std::to_string(value->GetInt());
    case VTYPE_DOUBLE: {
      char text[32];
      std::snprintf(text, sizeof(text), "d%.17g", value->GetDouble());
      return text;
    }
    case VTYPE_STRING:
      return "'" + value->GetString().ToString() + "'";
    case VTYPE_LIST:
      return DescribeList(value->GetList());
    case VTYPE_DICTIONARY:
      return DescribeDictionary(value->GetDictionary());
    default:
      return "<other>";
  }
}

struct ParseCase {
  const char* json;
  const char* expected;  // "<no value>": the text does not parse.
  cef_json_parser_options_t options = JSON_PARSER_RFC;
};

using JsonParserTest = CefsimTest;

TEST_F(JsonParserTest, KindsOfValuesAndTextsThatDoNotParse) {
  const ParseCase cases[] = {
      // Numbers: ints when integral and within int, else doubles.
      {"[1, 2.5, -0, 1e2, 1.0, 2147483647, 2147483648, -2147483648]",
       "[i1,d2.5,i0,d100,d1,i2147483647,d2147483648,i-2147483648]"},
      {"[-2147483649, 1e-400, 12345678901234567890]",
       "[d-2147483649,d0,d1.2345678901234567e+19]"},
      {"1e400", "<no value>"},
      {"-1e400", "<no value>"},
      {"01", "<no value>"},
      {"1.", "<no value>"},
      {".5", "<no value>"},
      {"+1", "<no value>"},
      {"1e", "<no value>"},
      {"NaN", "<no value>"},
      {"Infinity", "<no value>"},
      // Any value at the top, with whitespace and a byte order mark around.
      {" \t\r\n7 ", "i7"},
      {"\xEF\xBB\xBF[true,false,null]", "[true,false,null]"},
      {"\"\"", "''"},
      {"", "<no value>"},
      {"   ", "<no value>"},
      {"[1] 2", "<no value>"},
      {"tru", "<no value>"},
      {"nul", "<no value>"},
      // Strings: escapes, surrogate pairs; lone surrogates and raw control
      // characters do not parse.
      {"\"a\\\"\\\\\\/\\b\\f\\n\\r\\tz\"", "'a\"\\/\b\f\n\r\tz'"},
      {"\"\\u00e9\\u20AC\\ud83d\\ude00\\u0041\"",
       "'\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"
       "A'"},
      {"\"\xC3\xA9\"", "'\xC3\xA9'"},
      {"\"\\ud800\"", "<no value>"},
      {"\"\\ud800\\u0041\"", "<no value>"},
      {"\"\\udc00\"", "<no value>"},
      {"\"\\u12\"", "<no value>"},
      {"\"\\x41\"", "<no value>"},
      {"\"\\'\"", "<no value>"},
      {"\"a\nb\"", "<no value>"},
      {"\"open", "<no value>"},
      {"'single'", "<no value>"},
      // Containers; a key given twice keeps its last value.
      {"{\"a\": [1, {\"b\": []}], \"c\": {}}", "{a:[i1,{b:[]}],c:{}}"},
      {"{\"k\": 1, \"k\": \"two\"}", "{k:'two'}"},
      {"{a: 1}", "<no value>"},
      {"{\"a\" 1}", "<no value>"},
      {"[1 2]", "<no value>"},
      {"[", "<no value>"},
      {"{\"a\":1", "<no value>"},
      {"[,]", "<no value>"},
      // Trailing commas only when asked for.
      {"[1,]", "<no value>"},
      {"{\"a\":1,}", "<no value>"},
      {"[1,]", "[i1]", JSON_PARSER_ALLOW_TRAILING_COMMAS},
      {"{\"a\":[1,],}", "{a:[i1]}", JSON_PARSER_ALLOW_TRAILING_COMMAS},
      {"[1,,]", "<no value>", JSON_PARSER_ALLOW_TRAILING_COMMAS},
  };
  for (const ParseCase& c : cases) {
    EXPECT_EQ(c.expected, Describe(CefParseJSON(CefString(c.json), c.options)))
        << c.json;
  }
}

TEST_F(JsonParserTest, ContainersNestAtMost200Deep) {
  for (int depth : {200, 201}) {
    std::string json =
        std::string(depth - 1, '[') + "{\"x\":1}" + std::string(depth - 1, ']');
    CefRefPtr<CefValue> value = CefParseJSON(CefString(json), JSON_PARSER_RFC);
    EXPECT_EQ(depth <= 200, value != nullptr) << depth;
  }
}

// Text that is not UTF-8 can only come as bytes: it does not parse.
TEST_F(JsonParserTest, BytesThatAreNotUtf8DoNotParse) {
  const std::string good = "[\"\xC3\xA9\"]";
  EXPECT_EQ("['\xC3\xA9']",
            Describe(CefParseJSON(good.data(), good.size(), JSON_PARSER_RFC)));
  for (const std::string bad :
       {"[\"\xFF\"]", "[\"\xC3\"]", "[\"\xED\xA0\x80\"]"})
    EXPECT_EQ(nullptr, CefParseJSON(bad.data(), bad.size(), JSON_PARSER_RFC));
  EXPECT_EQ(nullptr, CefParseJSON(nullptr, 0, JSON_PARSER_RFC));
  // Only the given bytes count.
  EXPECT_EQ("i1", Describe(CefParseJSON("12", 1, JSON_PARSER_RFC)));
}

}  // namespace
