// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include <ostream>
#include <string>

#include "cefsim/test_api/counters.h"
#include "gtest/gtest.h"
#include "include/internal/cef_string.h"

namespace {

// Checks conversion between UTF-8 and UTF-16 in both directions, along with the counters that
// record how often it happens. Two tables drive parameterized tests, where a row pairs an input
// with the expected output and says whether the input is well formed. The converters write into a
// struct that starts out empty, and the matching clear call gives its buffer back. The last two
// tests cover the counters behind CefString and a second conversion into a struct already in use.
struct Utf8Case {
  const char* name;
  std::string utf8;
  std::u16string utf16;
  bool valid;
};

// Names the case in test listings.
void PrintTo(const Utf8Case& c, std::ostream* os) {
  *os << c.name;
}

class Utf8ToUtf16Test : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ToUtf16Test, ConvertsAndReplacesIllFormedSequences) {
  const Utf8Case& c = GetParam();
  cef_string_utf16_t out = {nullptr, 0, nullptr};
  int valid = cef_string_utf8_to_utf16(c.utf8.data(), c.utf8.size(), &out);
  // The result tells whether the input was well formed, not whether output was made: rows marked
  // invalid still expect the complete text with replacements.
  EXPECT_EQ(c.valid ? 1 : 0, valid);
  // Pointer and length are both needed here. Built from the pointer alone, the string for
  // embedded_nul would stop after "a" instead of holding three units.
  EXPECT_EQ(c.utf16, std::u16string(reinterpret_cast<const char16_t*>(out.str),
                                    out.length));
  // The terminating zero sits just past the counted units, so length does not include it.
  EXPECT_EQ(0, out.str[out.length]);
  cef_string_utf16_clear(&out);
  EXPECT_EQ(nullptr, out.str);
}

// A sequence that starts correctly but breaks off is replaced as a whole: E2 82 gives one U+FFFD.
// Where the second byte may not follow the lead, each byte is replaced by itself, so ED A0 80
// gives three and F4 90 80 80 gives four.
INSTANTIATE_TEST_SUITE_P(
    Table,
    Utf8ToUtf16Test,
    testing::Values(
        Utf8Case{"ascii", "chat", u"chat", true},
        Utf8Case{"two_byte", "\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9", true},
        Utf8Case{"three_byte", "\xE2\x82\xAC", u"\u20AC", true},
        Utf8Case{"four_byte_pair", "\xF0\x9F\x98\x80", u"\U0001F600", true},
        Utf8Case{"embedded_nul", std::string("a\0b", 3),
                 std::u16string(u"a\0b", 3), true},
        Utf8Case{"lone_continuation", "a\x80z", u"a\uFFFDz", false},
        Utf8Case{"truncated_at_end", "a\xE2\x82", u"a\uFFFD", false},
        Utf8Case{"truncated_mid", "\xE2\x82z", u"\uFFFDz", false},
        Utf8Case{"overlong_slash", "\xC0\xAF", u"\uFFFD\uFFFD", false},
        Utf8Case{"encoded_surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD",
                 false},
        Utf8Case{"past_max", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD",
                 false},
        Utf8Case{"invalid_byte", "\xFF", u"\uFFFD", false}),
    [](const testing::TestParamInfo<Utf8Case>& info) {
      // The row name becomes part of the test name, so it must be unique in the table and use only
      // letters, digits and underscores.
      return std::string(info.param.name);
    });

struct Utf16Case {
  const char* name;
  std::u16string utf16;
  std::string utf8;
  bool valid;
};

// Names the case in test listings.
void PrintTo(const Utf16Case& c, std::ostream* os) {
  *os << c.name;
}

class Utf16ToUtf8Test : public testing::TestWithParam<Utf16Case> {};

TEST_P(Utf16ToUtf8Test, ConvertsAndReplacesLoneSurrogates) {
  const Utf16Case& c = GetParam();
  cef_string_utf8_t out = {nullptr, 0, nullptr};
  int valid = cef_string_utf16_to_utf8(
      reinterpret_cast<const char16*>(c.utf16.data()), c.utf16.size(), &out);
  EXPECT_EQ(c.valid ? 1 : 0, valid);
  EXPECT_EQ(c.utf8, std::string(out.str, out.length));
  cef_string_utf8_clear(&out);
  EXPECT_EQ(nullptr, out.str);
}

INSTANTIATE_TEST_SUITE_P(
    Table,
    Utf16ToUtf8Test,
    testing::Values(
        Utf16Case{"non_ascii", u"h\u00E9\u20AC", "h\xC3\xA9\xE2\x82\xAC", true},
        Utf16Case{"pair", u"\U0001F600", "\xF0\x9F\x98\x80", true},
        Utf16Case{"lone_high_at_end", std::u16string(u"a\xD83D", 2),
                  "a\xEF\xBF\xBD", false},
        Utf16Case{"lone_high_before_char", std::u16string(u"\xD83Dx", 2),
                  "\xEF\xBF\xBDx", false},
        Utf16Case{"lone_low", std::u16string(u"\xDE00", 1), "\xEF\xBF\xBD",
                  false},
        Utf16Case{"reversed_pair", std::u16string(u"\xDE00\xD83D", 2),
                  "\xEF\xBF\xBD\xEF\xBF\xBD", false}),
    [](const testing::TestParamInfo<Utf16Case>& info) {
      return std::string(info.param.name);
    });

TEST(StringConversionCountsTest, CountsCefStringConversionsButNotEmptyOnes) {
  // Conversions made earlier in the same process would otherwise be counted too.
  cefsim::ResetStringConversionCounts();
  CefString empty(std::string{});
  EXPECT_EQ("", empty.ToString());
  CefString text("h\xC3\xA9");
  EXPECT_EQ("h\xC3\xA9", text.ToString());
  // The second call converts again, which is why two conversions to UTF-8 are expected below for
  // the same text.
  EXPECT_EQ("h\xC3\xA9", text.ToString());
  CefString from_utf16(u"no conversion");
  cefsim::StringConversionCounts counts = cefsim::GetStringConversionCounts();
  // Only the construction of text counts here; the empty string and the one built from UTF-16 add
  // nothing.
  EXPECT_EQ(1, counts.utf8_to_utf16);
  EXPECT_EQ(2, counts.utf16_to_utf8);
  cefsim::ResetStringConversionCounts();
  EXPECT_EQ(0, cefsim::GetStringConversionCounts().utf8_to_utf16);
}

TEST(StringConversionTest, ReplacesPreviousOutput) {
  cef_string_utf16_t out = {nullptr, 0, nullptr};
  cef_string_utf8_to_utf16("first", 5, &out);
  // The struct still holds "first" at this point. The shorter input would reveal a stale length or
  // leftover characters, since 3 units must replace 5.
  cef_string_utf8_to_utf16("2nd", 3, &out);
  EXPECT_EQ(u"2nd", std::u16string(reinterpret_cast<const char16_t*>(out.str),
                                   out.length));
  cef_string_utf16_clear(&out);
}

}  // namespace
