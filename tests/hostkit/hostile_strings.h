// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Strings that break naive script building, shared by the tests.
#ifndef TESTS_HOSTKIT_HOSTILE_STRINGS_H_
#define TESTS_HOSTKIT_HOSTILE_STRINGS_H_

#include <string>
#include <vector>

namespace hostkit_test {

struct HostileString {
  const char* label;
  std::u16string text;
};

// Each one, pasted into script text unescaped, ends a literal, ends a
// <script> element or runs alert(1). Global |alert| is what they call.
inline std::vector<HostileString> HostileStrings() {
  return {
      {"double quote breakout", u"\"); alert(1); (\""},
      {"single quote breakout", u"'); alert(1); ('"},
      {"escaped quote breakout", u"\\\"); alert(1); //"},
      {"backslash at the end", u"ends with \\"},
      {"template breakout", u"`${alert(1)}`"},
      {"JSON breakout", u"\"}); alert(1); uCef.callFunction({\""},
      {"script end tag", u"</script><script>alert(1)</script>"},
      {"HTML comment", u"<!-- alert(1) -->"},
      {"line feed", u"a\nalert(1)//"},
      {"carriage return", u"a\ralert(1)//"},
      {"line separator", u"a\u2028alert(1)//"},
      {"paragraph separator", u"a\u2029alert(1)//"},
      {"control characters", std::u16string(u"\0\x01\b\x1b\x7f", 5)},
      {"lone high surrogate", u"x\xD800y"},
      {"lone low surrogate", u"\xDFFF"},
      {"reversed pair", u"\xDC00\xD800"},
      {"surrogate pair", u"\xD83D\xDE00"},
      {"non-ASCII", u"\u00e9t\u00e9 \u4e2d\u6587 \uFEFF\uFFFF"},
      {"unicode escape text", u"\\u0022); alert(1); (\\u0022"},
      {"HTML entities", u"&quot;&lt;&#34;&amp;"},
  };
}

}  // namespace hostkit_test

#endif  // TESTS_HOSTKIT_HOSTILE_STRINGS_H_
