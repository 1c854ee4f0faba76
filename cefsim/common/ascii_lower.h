// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// URL schemes and hosts, HTML tag and attribute names: ASCII, compared
// without regard to case.
#ifndef CEFSIM_COMMON_ASCII_LOWER_H_
#define CEFSIM_COMMON_ASCII_LOWER_H_

#include <algorithm>
#include <cctype>
#include <string>

namespace cefsim {
namespace internal {

inline std::string AsciiLower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
    return c < 0x80 ? static_cast<char>(std::tolower(c)) : static_cast<char>(c);
  });
  return text;
}

}  // namespace internal
}  // namespace cefsim

#endif  // CEFSIM_COMMON_ASCII_LOWER_H_
