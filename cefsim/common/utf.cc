// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// UTF-8 decoding replaces each maximal ill-formed subsequence with one U+FFFD,
// as ICU (and so Chromium) does. Both directions size the output once and
// copy runs of ASCII eight bytes at a time: answers of many megabytes pass
// through here on each side of the channel.
#include "cefsim/common/utf.h"

#include <cstdint>
#include <cstring>

namespace cefsim {
namespace internal {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr uint64_t kHighBits = 0x8080808080808080ull;

// The length of the ASCII run at |bytes|, read a word at a time.
size_t AsciiRun(const unsigned char* bytes, size_t length) {
  size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    uint64_t word;
    std::memcpy(&word, bytes + i, sizeof(word));
    if (word & kHighBits)
      break;
  }
  while (i < length && bytes[i] < 0x80)
    ++i;
  return i;
}

// The code point of the well-formed sequence at |bytes|[|i|], with |*next|
// after it; false at a maximal ill-formed subsequence, |*next| after it.
bool DecodeSequence(const unsigned char* bytes,
                    size_t length,
                    size_t i,
                    char32_t* code_point,
                    size_t* next) {
  const unsigned char lead = bytes[i];
  int trail_count;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    trail_count = 1;
    *code_point = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    trail_count = 2;
    *code_point = lead & 0x0F;
    if (lead == 0xE0)
      low = 0xA0;  // Overlong.
    if (lead == 0xED)
      high = 0x9F;  // Surrogates.
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    trail_count = 3;
    *code_point = lead & 0x07;
    if (lead == 0xF0)
      low = 0x90;  // Overlong.
    if (lead == 0xF4)
      high = 0x8F;  // Past U+10FFFF.
  } else {
    *next = i + 1;
    return false;
  }
  size_t at = i + 1;
  int seen = 0;
  for (; seen < trail_count && at < length; ++seen, ++at) {
    const unsigned char trail = bytes[at];
    if (trail < low || trail > high)
      break;
    low = 0x80;
    high = 0xBF;
    *code_point = (*code_point << 6) | (trail & 0x3F);
  }
  *next = at;
  return seen == trail_count;
}

char* PutUtf8(char32_t code_point, char* out) {
  if (code_point < 0x80) {
    *out++ = static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    *out++ = static_cast<char>(0xC0 | (code_point >> 6));
    *out++ = static_cast<char>(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (code_point >> 12));
    *out++ = static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (code_point >> 18));
    *out++ = static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (code_point & 0x3F));
  }
  return out;
}

bool IsHighSurrogate(char32_t unit) {
  return unit >= 0xD800 && unit < 0xDC00;
}

bool IsLowSurrogate(char32_t unit) {
  return unit >= 0xDC00 && unit < 0xE000;
}

}  // namespace

void AppendUtf8(char32_t code_point, std::string* output) {
  char bytes[4];
  output->append(bytes, PutUtf8(code_point, bytes));
}

bool Utf8ToUtf16(const char* src, size_t length, String16* output) {
  bool valid = true;
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(src);
  // No sequence makes more units than it has bytes.
  output->resize(length);
  char16* out = &(*output)[0];
  size_t i = 0;
  while (i < length) {
    const size_t run = AsciiRun(bytes + i, length - i);
    for (size_t k = 0; k < run; ++k)
      out[k] = static_cast<char16>(bytes[i + k]);
    out += run;
    i += run;
    if (i == length)
      break;
    char32_t code_point = 0;
    size_t next = i;
    if (!DecodeSequence(bytes, length, i, &code_point, &next)) {
      *out++ = static_cast<char16>(kReplacement);
      valid = false;
    } else if (code_point >= 0x10000) {
      code_point -= 0x10000;
      *out++ = static_cast<char16>(0xD800 + (code_point >> 10));
      *out++ = static_cast<char16>(0xDC00 + (code_point & 0x3FF));
    } else {
      *out++ = static_cast<char16>(code_point);
    }
    i = next;
  }
  output->resize(static_cast<size_t>(out - output->data()));
  return valid;
}

bool IsValidUtf8(const char* src, size_t length) {
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(src);
  size_t i = 0;
  while (i < length) {
    i += AsciiRun(bytes + i, length - i);
    if (i == length)
      break;
    char32_t code_point = 0;
    if (!DecodeSequence(bytes, length, i, &code_point, &i))
      return false;
  }
  return true;
}

bool Utf16ToUtf8(const char16* src, size_t length, std::string* output) {
  // Sized exactly first: three bytes a unit would waste twice the answer.
  size_t size = 0;
  for (size_t i = 0; i < length; ++i) {
    const char32_t unit = static_cast<char16_t>(src[i]);
    if (unit < 0x80) {
      size += 1;
    } else if (unit < 0x800) {
      size += 2;
    } else if (IsHighSurrogate(unit) && i + 1 < length &&
               IsLowSurrogate(static_cast<char16_t>(src[i + 1]))) {
      size += 4;
      ++i;
    } else {
      size += 3;  // A lone surrogate's U+FFFD is three bytes too.
    }
  }
  output->resize(size);
  char* out = &(*output)[0];
  bool valid = true;
  for (size_t i = 0; i < length; ++i) {
    const char32_t unit = static_cast<char16_t>(src[i]);
    if (unit < 0x80) {
      *out++ = static_cast<char>(unit);
      continue;
    }
    if (IsHighSurrogate(unit) && i + 1 < length) {
      const char32_t next = static_cast<char16_t>(src[i + 1]);
      if (IsLowSurrogate(next)) {
        out = PutUtf8(0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00), out);
        ++i;
        continue;
      }
    }
    if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      out = PutUtf8(kReplacement, out);
      valid = false;
      continue;
    }
    out = PutUtf8(unit, out);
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
