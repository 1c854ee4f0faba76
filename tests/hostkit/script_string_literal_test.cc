// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "hostkit/script_string_literal.h"

#include <string>

#include "gtest/gtest.h"
#include "tests/hostkit/hostile_strings.h"
#include "tests/hostkit/script_engine.h"

namespace hostkit {
namespace {

// Checks that ToScriptStringLiteral turns UTF-16 text into a literal of printable ASCII without
// markup characters, which a script engine evaluates back to the same code units. The helper scans
// the literal itself; the tests then splice the literal into a script and compare the engine's
// result with the input. One test takes a list of hostile strings, each with a fresh engine, and
// the other puts every 16-bit unit into one string.
bool IsPrintableAsciiWithoutMarkup(const std::string& text) {
  for (const char c : text) {
    // A byte above 0x7F fails either way: it is negative where char is signed and above 0x7E where
    // it is not.
    if (c < 0x20 || c > 0x7E || c == '<' || c == '>' || c == '&')
      return false;
  }
  return true;
}

TEST(ScriptStringLiteralTest, HostileTextReadsBackExactlyAndRunsNothing) {
  for (const hostkit_test::HostileString& hostile :
       hostkit_test::HostileStrings()) {
    SCOPED_TRACE(hostile.label);
    const std::string literal = ToScriptStringLiteral(hostile.text);
    EXPECT_TRUE(IsPrintableAsciiWithoutMarkup(literal)) << literal;

    hostkit_test::ScriptEngine engine;
    // Text that broke out of its literal and called alert would set `ran`, which is read back at
    // the end of the pass.
    ASSERT_TRUE(engine.Run(
        std::string("var ran = false; function alert() { ran = true; }")));
    std::u16string value;
    std::u16string error;
    ASSERT_TRUE(engine.Run("var text = " + literal + "; text", &value, &error))
        << literal << ": " << hostkit_test::Printable(error);
    EXPECT_EQ(value, hostile.text) << literal;
    std::u16string ran;
    ASSERT_TRUE(engine.Run(std::string("ran"), &ran));
    EXPECT_EQ(ran, u"false");
  }
}

TEST(ScriptStringLiteralTest, EveryCodeUnitReadsBack) {
  std::u16string every_unit;
  // The counter is wider than 16 bits because a char16_t would wrap from 0xFFFF to 0 and the loop
  // would never end.
  for (char32_t unit = 0; unit <= 0xFFFF; ++unit)
    every_unit.push_back(static_cast<char16_t>(unit));
  const std::string literal = ToScriptStringLiteral(every_unit);
  EXPECT_TRUE(IsPrintableAsciiWithoutMarkup(literal));

  hostkit_test::ScriptEngine engine;
  std::u16string value;
  std::u16string error;
  ASSERT_TRUE(engine.Run("(" + literal + ")", &value, &error))
      << hostkit_test::Printable(error);
  EXPECT_EQ(value, every_unit);
}

}  // namespace
}  // namespace hostkit
