// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The stand-in's own UTF-8/UTF-16 conversions. They do not count as calls of
// the CEF C functions, so the product's conversion counts stay exact.
#ifndef CEFSIM_COMMON_UTF_H_
#define CEFSIM_COMMON_UTF_H_

#include <cstddef>
#include <string>

#include "include/internal/cef_string.h"

namespace cefsim {
namespace internal {

using String16 = std::basic_string<char16>;

// Invalid sequences and lone surrogates become U+FFFD; each returns false when
// it had to replace anything.
bool Utf8ToUtf16(const char* src, size_t length, String16* output);
bool Utf16ToUtf8(const char16* src, size_t length, std::string* output);
// True when the bytes are well-formed UTF-8, as Utf8ToUtf16 would find them.
bool IsValidUtf8(const char* src, size_t length);

std::string ToUtf8(const CefString& text);
// Appends |code_point| (a scalar value) as UTF-8.
void AppendUtf8(char32_t code_point, std::string* output);
CefString FromUtf8(const std::string& text);

}  // namespace internal
}  // namespace cefsim

#endif  // CEFSIM_COMMON_UTF_H_
