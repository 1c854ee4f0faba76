// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "cefsim/common/url_parse.h"

#include <cctype>

#include "cefsim/common/ascii_lower.h"

namespace cefsim {
namespace internal {

std::string SchemeOf(const std::string& url) {
  const size_t colon = url.find(':');
  if (colon == std::string::npos || colon == 0 ||
      !std::isalpha(static_cast<unsigned char>(url[0]))) {
    return std::string();
  }
  for (size_t i = 1; i < colon; ++i) {
    const char c = url[i];
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' &&
        c != '.') {
      return std::string();
    }
  }
  return AsciiLower(url.substr(0, colon));
}

bool FindAuthority(const std::string& url, size_t* begin, size_t* end) {
  const std::string scheme = SchemeOf(url);
  const size_t slashes = scheme.size() + 1;
  if (scheme.empty() || url.compare(slashes, 2, "//") != 0)
    return false;
  *begin = slashes + 2;
  *end = url.find_first_of("/?#", *begin);
  if (*end == std::string::npos)
    *end = url.size();
  return true;
}

}  // namespace internal
}  // namespace cefsim
