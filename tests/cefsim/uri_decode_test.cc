// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// CefURIDecode as CEF 108 gives it (libcef/common/parser_impl.cc): its rule
// passed to Chromium's base::UnescapeURLComponent, or, with convert_to_utf8,
// base::UnescapeAndDecodeUTF8URLComponentWithAdjustments
// (base/strings/escape.cc), and the stand-in's byte-for-byte reader that
// data: URLs and file paths use (base::UnescapeBinaryURLComponent).
#include <string>

#include "cefsim/common/url_unescape.h"
#include "gtest/gtest.h"
#include "include/cef_parser.h"

namespace {

constexpr int kAll = UU_SPACES | UU_PATH_SEPARATORS |
                     UU_URL_SPECIAL_CHARS_EXCEPT_PATH_SEPARATORS |
                     UU_REPLACE_PLUS_WITH_SPACE;

TEST(UriDecodeTest, EachRuleUnescapesItsCharactersOnly) {
  struct Case {
    const char* text;
    int rule;
    const char* decoded;  // UTF-8.
  };
  const Case cases[] = {
      {"a%20b%41", UU_NONE, "a%20b%41"},
      // Letters, digits and the few symbols whose escape never changes how
      // a URL parses; '.' is not among them, nor ' ', '/', '%' or '+'.
      {"%41%7a%30%2D%5F%7E%22%3C%3E", UU_NORMAL, "Az0-_~\"<>"},
      {"%2E%20%2F%5C%25%2B%3F%23%26%3B", UU_NORMAL,
       "%2E%20%2F%5C%25%2B%3F%23%26%3B"},
      {"i%20=%203%3b", UU_SPACES, "i = 3%3b"},
      {"i%20=%203%3b", UU_SPACES | UU_URL_SPECIAL_CHARS_EXCEPT_PATH_SEPARATORS,
       "i = 3;"},
      {"%2F%5C%2E", UU_URL_SPECIAL_CHARS_EXCEPT_PATH_SEPARATORS, "%2F%5C."},
      {"%2F%5c", UU_PATH_SEPARATORS, "/\\"},
      {"a+b%2B", UU_REPLACE_PLUS_WITH_SPACE, "a b%2B"},
      {"a+b%2B", kAll, "a b+"},
      // Control characters stay escaped under every rule.
      {"%00%0A%1F", kAll, "%00%0A%1F"},
      // An escaped UTF-8 character is undone whole...
      {"%C3%A9t%E2%82%AC%F0%9F%98%80", UU_NORMAL,
       "\xC3\xA9t\xE2\x82\xAC\xF0\x9F\x98\x80"},
      // ...unless it could pass for other text in a URL: bidi controls,
      // spaces, invisible characters, padlocks.
      {"%E2%80%AE%C2%A0%E2%80%8B%F0%9F%94%92%F0%9F%94%91", kAll,
       "%E2%80%AE%C2%A0%E2%80%8B%F0%9F%94%92\xF0\x9F\x94\x91"},
      // No escape: a lone '%', one hex digit, no hex digits.
      {"%", kAll, "%"},
      {"%4", kAll, "%4"},
      {"%G1%%41", kAll, "%G1%A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " rule " + std::to_string(c.rule));
    for (bool convert : {false, true}) {
      EXPECT_EQ(CefURIDecode(c.text, convert,
                             static_cast<cef_uri_unescape_rule_t>(c.rule))
                    .ToString(),
                c.decoded);
    }
  }
}

// Bytes that start no valid character are unescaped one by one. With
// convert_to_utf8 a result that is no UTF-8 gives the text back; without it,
// the CefString holds U+FFFD for each bad sequence.
TEST(UriDecodeTest, BytesThatAreNoUtf8) {
  struct Case {
    const char* text;
    const char* without_conversion;
  };
  const char* const kReplacement = "\xEF\xBF\xBD";
  const Case cases[] = {
      {"%FF", kReplacement},
      {"%C3%41",
       "\xEF\xBF\xBD"
       "A"},
      {"%C0%AF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                 // Overlong '/'.
      {"%ED%A0%80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // A surrogate.
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CefURIDecode(c.text, false, UU_NORMAL).ToString(),
              c.without_conversion);
    EXPECT_EQ(CefURIDecode(c.text, true, UU_NORMAL).ToString(), c.text);
  }
}

// What a page reads from a data: URL or a file path keeps every byte.
TEST(UriDecodeTest, TheBinaryReaderUnescapesEveryByte) {
  using cefsim::internal::UnescapeBinaryUrlComponent;
  EXPECT_EQ(UnescapeBinaryUrlComponent("a%00b%0a%FF%2F%25+%E2%80%AE%4"),
            std::string("a\0b\n\xFF/%+\xE2\x80\xAE%4", 13));
}

}  // namespace
