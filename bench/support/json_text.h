// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Text as a JSON string, for the figures the benchmarks write: their rows
// carry the host's and the renderer's error texts, which may hold anything.
#ifndef BENCH_SUPPORT_JSON_TEXT_H_
#define BENCH_SUPPORT_JSON_TEXT_H_

#include <cstdio>
#include <string>

namespace bench {

// Quotes, backslashes and control characters escaped; UTF-8 as it is.
inline std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof(escape), "\\u%04x",
                        static_cast<unsigned char>(c));
          out += escape;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

}  // namespace bench

#endif  // BENCH_SUPPORT_JSON_TEXT_H_
