// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "hostkit/script_string_literal.h"

namespace hostkit {

std::string ToScriptStringLiteral(const std::u16string& text) {
  std::u16string units;
  units.reserve(text.size() + 2);
  units.push_back(u'"');
  for (const char16_t unit : text)
    AppendScriptStringLiteralUnit(unit, &units);
  units.push_back(u'"');
  // Printable ASCII, unit for unit.
  std::string literal(units.size(), '"');
  for (size_t i = 0; i < units.size(); ++i)
    literal[i] = static_cast<char>(units[i]);
  return literal;
}

}  // namespace hostkit
