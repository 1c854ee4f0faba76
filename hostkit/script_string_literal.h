// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Text as a JavaScript string literal that no content can end early.
#ifndef HOSTKIT_SCRIPT_STRING_LITERAL_H_
#define HOSTKIT_SCRIPT_STRING_LITERAL_H_

#include <string>

namespace hostkit {

// A double-quoted literal whose value is exactly |text|, UTF-16 units
// including lone surrogates. The literal is printable ASCII: quotes and
// backslashes are escaped, and every control character, line terminator,
// non-ASCII unit and each of < > & is written as \uXXXX, so it also survives
// a UTF-8 round trip and cannot close an HTML <script> element around it.
std::string ToScriptStringLiteral(const std::u16string& text);

// The characters between the quotes of that literal for one unit of
// |text|, appended to |literal|: for a script built straight in UTF-16.
inline void AppendScriptStringLiteralUnit(char16_t unit,
                                          std::u16string* literal) {
  if (unit >= 0x20 && unit < 0x7F && unit != u'<' && unit != u'>' &&
      unit != u'&') {
    if (unit == u'"' || unit == u'\\')
      literal->push_back(u'\\');
    literal->push_back(unit);
    return;
  }
  static constexpr char16_t kHex[] = u"0123456789abcdef";
  const char16_t escape[6] = {u'\\',
                              u'u',
                              kHex[(unit >> 12) & 0xF],
                              kHex[(unit >> 8) & 0xF],
                              kHex[(unit >> 4) & 0xF],
                              kHex[unit & 0xF]};
  literal->append(escape, 6);
}

}  // namespace hostkit

#endif  // HOSTKIT_SCRIPT_STRING_LITERAL_H_
