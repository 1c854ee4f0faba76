/*
 * Checks bench::JsonString two ways: against a table of exact expected texts, and by giving its
 * output to CEF's JSON parser and comparing the string that comes back.
 */
#include "bench/support/json_text.h"

#include <string>

#include <gtest/gtest.h>

#include "include/cef_parser.h"

namespace {

TEST(JsonStringTest, EscapesWhatJsonForbidsAndKeepsTheRest) {
  const struct {
    std::string text, json;
  } kCases[] = {
      {"", R"("")"},
      {"plain: 1 of 2", R"("plain: 1 of 2")"},
      {"say \"hi\"", R"("say \"hi\"")"},
      {"C:\\path", R"("C:\\path")"},
      {"exec failed\nstderr: x", R"("exec failed\nstderr: x")"},
      {"a\tb\rc\bd\fe", R"("a\tb\rc\bd\fe")"},
      {std::string("\x01\x1f", 2), R"("\u0001\u001f")"},
      {std::string(1, '\0'), R"("\u0000")"},
      {"\x7f", "\"\x7f\""},
      // UTF-8 as it is: the rows are UTF-8 text ("≤ +2 MB").
      {"\u2264 +2 MB", "\"\u2264 +2 MB\""},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(bench::JsonString(c.text), c.json) << c.json;
}

// Every character below 0x80 reads back as itself through CEF's parser.
TEST(JsonStringTest, ReadsBackAsTheSameText) {
  std::string text;
  // Starts at 1 because the zero character has its own row in the table above; the loop covers the
  // other 127 ASCII characters, control characters included, in one string.
  for (int c = 1; c < 0x80; ++c)
    text += static_cast<char>(c);
  text += "\u2264";
  CefRefPtr<CefValue> value =
      CefParseJSON(bench::JsonString(text), JSON_PARSER_RFC);
  // Stops here on a null value, which the next line would dereference.
  ASSERT_TRUE(value);
  ASSERT_EQ(value->GetType(), VTYPE_STRING);
  EXPECT_EQ(value->GetString().ToString(), text);
}

}  // namespace
