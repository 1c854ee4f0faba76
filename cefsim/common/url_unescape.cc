// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// URL unescaping by Chromium's rules (base/strings/escape.cc) and CEF's
// CefURIDecode over them (libcef/common/parser_impl.cc).
#include "cefsim/common/url_unescape.h"

#include <cstddef>
#include <cstdint>

#include "cefsim/common/utf.h"
#include "include/cef_parser.h"

namespace cefsim {
namespace internal {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// The byte escaped at |at|, if "%XX" starts there.
bool EscapedByteAt(const std::string& text, size_t at, unsigned char* byte) {
  if (at + 2 >= text.size() || text[at] != '%')
    return false;
  const int high = HexDigit(text[at + 1]);
  const int low = HexDigit(text[at + 2]);
  if (high < 0 || low < 0)
    return false;
  *byte = static_cast<unsigned char>(high * 16 + low);
  return true;
}

bool IsTrail(unsigned char byte) {
  return byte >= 0x80 && byte <= 0xBF;
}

// The length of the well-formed UTF-8 character that starts |bytes| (at
// most |count| of them), and its code point; 0 when there is none.
size_t DecodeCharacter(const unsigned char* bytes,
                       size_t count,
                       uint32_t* code_point) {
  const unsigned char lead = bytes[0];
  const size_t length = lead < 0x80   ? 1
                        : lead < 0xC2 ? 0
                        : lead < 0xE0 ? 2
                        : lead < 0xF0 ? 3
                        : lead < 0xF5 ? 4
                                      : 0;
  String16 units;
  if (length == 0 || length > count ||
      !Utf8ToUtf16(reinterpret_cast<const char*>(bytes), length, &units)) {
    return 0;
  }
  *code_point = units.size() == 2 ? 0x10000 + ((units[0] - 0xD800u) << 10) +
                                        (units[1] - 0xDC00u)
                                  : units[0];
  return length;
}

// The ASCII characters that any rule but UU_NONE unescapes: those whose
// escape never changes how the URL parses (base/strings/escape.cc,
// kUrlUnescape).
bool IsPlainAscii(uint32_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
         (c >= 'a' && c <= 'z') || c == '"' || c == '-' || c == '<' ||
         c == '>' || c == '_' || c == '~';
}

// Code points that could pass for other text in a shown URL (bidi
// controls, spaces, invisible and format characters, padlocks): Chromium
// leaves them escaped whatever the rules.
struct Range {
  uint32_t first;
  uint32_t last;
};
constexpr Range kSpoofing[] = {
    {0x0085, 0x0085},   {0x00A0, 0x00A0},   {0x00AD, 0x00AD},
    {0x034F, 0x034F},   {0x0600, 0x0605},   {0x061C, 0x061C},
    {0x06DD, 0x06DD},   {0x070F, 0x070F},   {0x08E2, 0x08E2},
    {0x115F, 0x1160},   {0x1680, 0x1680},   {0x17B4, 0x17B5},
    {0x180B, 0x180E},   {0x2000, 0x200F},   {0x2028, 0x202F},
    {0x205F, 0x206F},   {0x2800, 0x2800},   {0x3000, 0x3000},
    {0x3164, 0x3164},   {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},
    {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFFB},   {0x110BD, 0x110BD},
    {0x110CD, 0x110CD}, {0x13430, 0x13438}, {0x1BCA0, 0x1BCA3},
    {0x1D173, 0x1D17A}, {0x1F50F, 0x1F510}, {0x1F512, 0x1F513},
    {0xE0000, 0xE0FFF},
};

bool MayUnescape(int rules, uint32_t c) {
  if (c < 0x80) {
    if (IsPlainAscii(c))
      return true;
    if (c == ' ')
      return rules & UU_SPACES;
    if (c == '/' || c == '\\')
      return rules & UU_PATH_SEPARATORS;
    return c > ' ' && (rules & UU_URL_SPECIAL_CHARS_EXCEPT_PATH_SEPARATORS);
  }
  for (const Range& range : kSpoofing) {
    if (c >= range.first && c <= range.last)
      return false;
  }
  return true;
}

}  // namespace

std::string UnescapeBinaryUrlComponent(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    unsigned char byte;
    if (EscapedByteAt(text, i, &byte)) {
      out.push_back(static_cast<char>(byte));
      i += 3;
    } else {
      out.push_back(text[i++]);
    }
  }
  return out;
}

std::string UnescapeUrlComponent(const std::string& text, int rules) {
  if (rules == UU_NONE)
    return text;
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    unsigned char bytes[4];
    if (!EscapedByteAt(text, i, &bytes[0])) {
      const bool plus = text[i] == '+' && (rules & UU_REPLACE_PLUS_WITH_SPACE);
      out.push_back(plus ? ' ' : text[i]);
      ++i;
      continue;
    }
    // The escaped trail bytes that follow, as many as a character can hold.
    size_t count = 1;
    while (count < 4 && EscapedByteAt(text, i + 3 * count, &bytes[count]) &&
           IsTrail(bytes[count])) {
      ++count;
    }
    uint32_t code_point;
    const size_t length = DecodeCharacter(bytes, count, &code_point);
    if (length == 0) {
      out.push_back(static_cast<char>(bytes[0]));
      i += 3;
    } else if (MayUnescape(rules, code_point)) {
      out.append(reinterpret_cast<const char*>(bytes), length);
      i += 3 * length;
    } else {
      out.append(text, i, 3 * length);
      i += 3 * length;
    }
  }
  return out;
}

}  // namespace internal
}  // namespace cefsim

CefString CefURIDecode(const CefString& text,
                       bool convert_to_utf8,
                       cef_uri_unescape_rule_t unescape_rule) {
  using cefsim::internal::FromUtf8;
  const std::string escaped = cefsim::internal::ToUtf8(text);
  const std::string unescaped =
      cefsim::internal::UnescapeUrlComponent(escaped, unescape_rule);
  if (!convert_to_utf8)
    return FromUtf8(unescaped);
  cefsim::internal::String16 wide;
  if (cefsim::internal::Utf8ToUtf16(unescaped.data(), unescaped.size(), &wide))
    return CefString(wide);
  return FromUtf8(escaped);
}
