// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "hostkit/script_string_literal.h"

namespace hostkit {

std::string ToScriptStringLiteral(const std::u16string& text) {
  static const char kHex[] = "0123456789abcdef";
  std::string literal;
  literal.reserve(text.size() + 2);
  literal.push_back('"');
  for (const char16_t unit : text) {
    if (unit == u'"' || unit == u'\\') {
      literal.push_back('\\');
      literal.push_back(static_cast<char>(unit));
    } else if (unit >= 0x20 && unit < 0x7F && unit != u'<' && unit != u'>' &&
               unit != u'&') {
      literal.push_back(static_cast<char>(unit));
    } else {
      literal += "\\u";
      for (int shift = 12; shift >= 0; shift -= 4)
        literal.push_back(kHex[(unit >> shift) & 0xF]);
    }
  }
  literal.push_back('"');
  return literal;
}

}  // namespace hostkit
