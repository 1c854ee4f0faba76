// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// CEF's C string conversion functions, counted for tests.
#include <algorithm>
#include <atomic>
#include <string>

#include "cefsim/common/counters.h"
#include "cefsim/common/utf.h"
#include "include/internal/cef_string.h"

namespace {

// Converts, copies and frees the string structs of CEF's C API, and counts the two kinds of
// conversion. A struct carries its text, its length and the function that frees the text, so
// ClearString can release it without knowing who allocated it. The functions that fill a struct
// first clear what it held, so it must be initialized before its first use. The counters are
// process-wide atomics that conversions on any thread add to.
std::atomic<int> g_utf8_to_utf16_calls{0};
std::atomic<int> g_utf16_to_utf8_calls{0};

// Must stay paired with the new[] in the functions below, which store it as the destructor of the
// text.
void FreeUtf8(char* str) {
  delete[] str;
}

void FreeUtf16(char16* str) {
  delete[] str;
}

// Both string structs: frees the text with its own destructor, then empties.
template <typename CefStringStruct>
void ClearString(CefStringStruct* str) {
  if (!str)
    return;
  // Text without a destructor is borrowed and is only forgotten, not freed.
  if (str->str && str->dtor)
    str->dtor(str->str);
  str->str = nullptr;
  str->length = 0;
  str->dtor = nullptr;
}

}  // namespace

namespace cefsim {

StringConversionCounts GetStringConversionCounts() {
  // The two counters are loaded one after the other, so a conversion running meanwhile may show in
  // one and not the other.
  StringConversionCounts counts;
  counts.utf8_to_utf16 = g_utf8_to_utf16_calls.load();
  counts.utf16_to_utf8 = g_utf16_to_utf8_calls.load();
  return counts;
}

void ResetStringConversionCounts() {
  g_utf8_to_utf16_calls = 0;
  g_utf16_to_utf8_calls = 0;
}

}  // namespace cefsim

extern "C" {

int cef_string_utf8_to_utf16(const char* src,
                             size_t src_len,
                             cef_string_utf16_t* output) {
  // Counted before the output is checked, so a call with a null output counts too.
  g_utf8_to_utf16_calls.fetch_add(1, std::memory_order_relaxed);
  if (!output)
    return 0;
  // The conversion goes to a local string before the output is cleared, so the source may be the
  // very text the output owns.
  cefsim::internal::String16 converted;
  bool valid = cefsim::internal::Utf8ToUtf16(src ? src : "", src ? src_len : 0,
                                             &converted);
  cef_string_utf16_clear(output);
  // One unit more than the text for the terminating zero, which length leaves out. An empty result
  // still gets a buffer, so str is not null.
  output->str = new char16[converted.size() + 1];
  std::copy(converted.begin(), converted.end(), output->str);
  output->str[converted.size()] = 0;
  output->length = converted.size();
  output->dtor = FreeUtf16;
  // A 0 for invalid input comes with a filled output, which the caller still has to clear.
  return valid ? 1 : 0;
}

int cef_string_utf16_to_utf8(const char16* src,
                             size_t src_len,
                             cef_string_utf8_t* output) {
  g_utf16_to_utf8_calls.fetch_add(1, std::memory_order_relaxed);
  if (!output)
    return 0;
  std::string converted;
  // Stands in for a null source, so the converter gets a valid pointer with length 0.
  static const char16 kEmpty[1] = {0};
  bool valid = cefsim::internal::Utf16ToUtf8(src ? src : kEmpty,
                                             src ? src_len : 0, &converted);
  cef_string_utf8_clear(output);
  output->str = new char[converted.size() + 1];
  std::copy(converted.begin(), converted.end(), output->str);
  output->str[converted.size()] = 0;
  output->length = converted.size();
  output->dtor = FreeUtf8;
  return valid ? 1 : 0;
}

void cef_string_utf8_clear(cef_string_utf8_t* str) {
  ClearString(str);
}

void cef_string_utf16_clear(cef_string_utf16_t* str) {
  ClearString(str);
}

int cef_string_utf16_set(const char16* src,
                         size_t src_len,
                         cef_string_utf16_t* output,
                         int copy) {
  if (!output)
    return 0;
  // The old text is freed before the source is read, so the source must not point into text the
  // output owns.
  ClearString(output);
  // An empty source counts as success and leaves str null, unlike the conversions above.
  if (!src || src_len == 0)
    return 1;
  if (copy) {
    char16* text = new char16[src_len + 1];
    std::copy(src, src + src_len, text);
    text[src_len] = 0;
    output->str = text;
    output->dtor = FreeUtf16;
  } else {
    // The destructor stays null from ClearString, which marks the text as borrowed: the source
    // must outlive the output. The cast only fits the field's type.
    output->str = const_cast<char16*>(src);
  }
  output->length = src_len;
  return 1;
}

cef_string_userfree_utf16_t cef_string_userfree_utf16_alloc(void) {
  return new cef_string_utf16_t{nullptr, 0, nullptr};
}

void cef_string_userfree_utf16_free(cef_string_userfree_utf16_t str) {
  // The text goes first, through its own destructor, then the struct from the matching alloc. Null
  // is accepted by both steps.
  cef_string_utf16_clear(str);
  delete str;
}

}  // extern "C"
