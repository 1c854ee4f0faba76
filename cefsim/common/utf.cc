// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// UTF-8 decoding replaces each maximal ill-formed subsequence with one U+FFFD,
// as ICU (and so Chromium) does.
#include "cefsim/common/utf.h"

namespace cefsim {
namespace internal {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Code points from 0x10000 up become a surrogate pair. U+1F600 less 0x10000 is 0xF600: its top ten
// bits, 0x3D, give 0xD83D and its low ten, 0x200, give 0xDE00.
void AppendUtf16(char32_t code_point, String16* output) {
  if (code_point >= 0x10000) {
    code_point -= 0x10000;
    output->push_back(static_cast<char16>(0xD800 + (code_point >> 10)));
    output->push_back(static_cast<char16>(0xDC00 + (code_point & 0x3FF)));
  } else {
    output->push_back(static_cast<char16>(code_point));
  }
}

}  // namespace

// Does not check its input, so the caller must have replaced surrogates already. U+20AC takes the
// three-byte branch and comes out as E2 82 AC.
void AppendUtf8(char32_t code_point, std::string* output) {
  if (code_point < 0x80) {
    output->push_back(static_cast<char>(code_point));
  } else if (code_point < 0x800) {
    output->push_back(static_cast<char>(0xC0 | (code_point >> 6)));
    output->push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  } else if (code_point < 0x10000) {
    output->push_back(static_cast<char>(0xE0 | (code_point >> 12)));
    output->push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
    output->push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  } else {
    output->push_back(static_cast<char>(0xF0 | (code_point >> 18)));
    output->push_back(static_cast<char>(0x80 | ((code_point >> 12) & 0x3F)));
    output->push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
    output->push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  }
}

bool Utf8ToUtf16(const char* src, size_t length, String16* output) {
  output->clear();
  bool valid = true;
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(src);
  size_t i = 0;
  while (i < length) {
    unsigned char lead = bytes[i];
    if (lead < 0x80) {
      output->push_back(static_cast<char16>(lead));
      ++i;
      continue;
    }
    int trail_count;
    char32_t code_point;
    // Bounds for the next trail byte. Some leads narrow them for the first trail byte, which is
    // enough to reject overlong forms, surrogates and values past U+10FFFF before the whole
    // sequence is read.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // Starts at 0xC2 because 0xC0 and 0xC1 could only encode values below 0x80, which is overlong;
    // they fall to the last branch with stray trail bytes and 0xF5 and up.
    if (lead >= 0xC2 && lead <= 0xDF) {
      trail_count = 1;
      code_point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      trail_count = 2;
      code_point = lead & 0x0F;
      if (lead == 0xE0)
        low = 0xA0;  // Overlong.
      if (lead == 0xED)
        high = 0x9F;  // Surrogates.
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      trail_count = 3;
      code_point = lead & 0x07;
      if (lead == 0xF0)
        low = 0x90;  // Overlong.
      if (lead == 0xF4)
        high = 0x8F;  // Past U+10FFFF.
    } else {
      output->push_back(static_cast<char16>(kReplacement));
      valid = false;
      ++i;
      continue;
    }
    size_t next = i + 1;
    int seen = 0;
    for (; seen < trail_count && next < length; ++seen, ++next) {
      unsigned char trail = bytes[next];
      if (trail < low || trail > high)
        break;
      // The narrower range applied to the first trail byte only; the rest may be anything from
      // 0x80 to 0xBF.
      low = 0x80;
      high = 0xBF;
      code_point = (code_point << 6) | (trail & 0x3F);
    }
    // Reached with too few trail bytes, either at the end of input or at a byte out of range.
    if (seen < trail_count) {
      output->push_back(static_cast<char16>(kReplacement));
      valid = false;
    } else {
      AppendUtf16(code_point, output);
    }
    // The byte that broke a sequence is not consumed but decoded afresh as a lead. E2 82 41 gives
    // one U+FFFD and then "A"; ED A0 80 fails at A0 and gives three U+FFFD, one per byte.
    i = next;
  }
  return valid;
}

bool Utf16ToUtf8(const char16* src, size_t length, std::string* output) {
  output->clear();
  bool valid = true;
  for (size_t i = 0; i < length; ++i) {
    char32_t unit = static_cast<char16_t>(src[i]);
    // A high surrogate in the last position has no partner to read, so the length check sends it
    // to the replacement below.
    if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < length) {
      char32_t next = static_cast<char16_t>(src[i + 1]);
      if (next >= 0xDC00 && next < 0xE000) {
        AppendUtf8(0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00), output);
        ++i;
        continue;
      }
    }
    // Only the lone surrogate is replaced. In D83D 0041 the second unit is left for the next round
    // and still comes out as "A".
    if (unit >= 0xD800 && unit < 0xE000) {
      AppendUtf8(kReplacement, output);
      valid = false;
      continue;
    }
    AppendUtf8(unit, output);
  }
  return valid;
}

// Drops the validity result: a caller that must know about replacements has to use Utf16ToUtf8().
std::string ToUtf8(const CefString& text) {
  std::string result;
  Utf16ToUtf8(text.c_str(), text.length(), &result);
  return result;
}

CefString FromUtf8(const std::string& text) {
  String16 units;
  Utf8ToUtf16(text.data(), text.size(), &units);
  return CefString(units);
}

}  // namespace internal
}  // namespace cefsim
