// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// UTF-16 string type that crosses the CEF boundary, with CEF's C conversion
// functions. UTF-8 <-> UTF-16 conversions always go through those functions
// and are skipped for empty input.
#ifndef CEF_INCLUDE_INTERNAL_CEF_STRING_H_
#define CEF_INCLUDE_INTERNAL_CEF_STRING_H_

#include <cstddef>
#include <string>
#include <utility>

#if defined(_WIN32)
typedef wchar_t char16;
#else
typedef char16_t char16;
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct _cef_string_utf8_t {
  char* str;
  size_t length;
  void (*dtor)(char* str);
} cef_string_utf8_t;

typedef struct _cef_string_utf16_t {
  char16* str;
  size_t length;
  void (*dtor)(char16* str);
} cef_string_utf16_t;

typedef cef_string_utf16_t cef_string_t;

// A string that a function returns for the caller to free: the struct and
// its text both belong to the caller.
typedef cef_string_utf16_t* cef_string_userfree_utf16_t;
typedef cef_string_userfree_utf16_t cef_string_userfree_t;

// Both return 1 when the input was valid; invalid sequences and lone
// surrogates become U+FFFD in the output either way.
int cef_string_utf8_to_utf16(const char* src,
                             size_t src_len,
                             cef_string_utf16_t* output);
int cef_string_utf16_to_utf8(const char16* src,
                             size_t src_len,
                             cef_string_utf8_t* output);
void cef_string_utf8_clear(cef_string_utf8_t* str);
void cef_string_utf16_clear(cef_string_utf16_t* str);
// Sets |output| to |src|: a copy that |output| owns when |copy| is 1, else
// the caller's buffer, which |output| does not free.
int cef_string_utf16_set(const char16* src,
                         size_t src_len,
                         cef_string_utf16_t* output,
                         int copy);
cef_string_userfree_utf16_t cef_string_userfree_utf16_alloc(void);
void cef_string_userfree_utf16_free(cef_string_userfree_utf16_t str);

#ifdef __cplusplus
}
#endif

class CefStringUTF16 {
 public:
  typedef char16 char_type;
  typedef std::basic_string<char16> string_type;

  CefStringUTF16() = default;
  // Copies own their text, also copies of a string that refers to a struct.
  CefStringUTF16(const CefStringUTF16& other) : str_(other.str_) {}
  CefStringUTF16(CefStringUTF16&& other) noexcept
      : str_(std::move(other.str_)) {}
  // Refers to |attached|, a string field of a CEF struct such as
  // CefSettings: what is assigned to this string is written there, as in
  // CEF's `CefString(&settings.browser_subprocess_path) = path;`.
  CefStringUTF16(cef_string_utf16_t* attached) : attached_(attached) {
    if (attached_ && attached_->str)
      str_.assign(attached_->str, attached_->length);
  }
  // A copy of |src|'s text.
  CefStringUTF16(const cef_string_utf16_t* src) {
    if (src && src->str)
      str_.assign(src->str, src->length);
  }
  CefStringUTF16(const std::string& src) { FromString(src); }
  CefStringUTF16(const char* src) {
    if (src)
      FromString(std::string(src));
  }
  CefStringUTF16(const std::u16string& src) { FromString16(src); }
  CefStringUTF16(const char16_t* src) {
    if (src)
      FromString16(std::u16string(src));
  }
#if defined(_WIN32)
  CefStringUTF16(const std::wstring& src) : str_(src) {}
  CefStringUTF16(const wchar_t* src) {
    if (src)
      str_ = src;
  }
#else
  CefStringUTF16(const std::wstring& src) { FromWString(src); }
  CefStringUTF16(const wchar_t* src) {
    if (src)
      FromWString(std::wstring(src));
  }
#endif

  CefStringUTF16& operator=(const CefStringUTF16& other) {
    if (this != &other) {
      str_ = other.str_;
      WriteAttached();
    }
    return *this;
  }
  CefStringUTF16& operator=(CefStringUTF16&& other) noexcept {
    if (this != &other) {
      str_ = std::move(other.str_);
      WriteAttached();
    }
    return *this;
  }
  CefStringUTF16& operator=(const std::string& src) {
    FromString(src);
    return *this;
  }
  CefStringUTF16& operator=(const char* src) {
    FromString(src ? std::string(src) : std::string());
    return *this;
  }
  CefStringUTF16& operator=(const std::u16string& src) {
    FromString16(src);
    return *this;
  }

  const char16* c_str() const { return str_.c_str(); }
  size_t length() const { return str_.length(); }
  size_t size() const { return str_.size(); }
  bool empty() const { return str_.empty(); }
  void clear() {
    str_.clear();
    WriteAttached();
  }
  int compare(const CefStringUTF16& other) const {
    return str_.compare(other.str_);
  }

  bool operator==(const CefStringUTF16& other) const {
    return str_ == other.str_;
  }
  bool operator!=(const CefStringUTF16& other) const {
    return str_ != other.str_;
  }
  bool operator<(const CefStringUTF16& other) const {
    return str_ < other.str_;
  }

  // UTF-8 form; an empty string needs no conversion call.
  std::string ToString() const {
    if (str_.empty())
      return std::string();
    cef_string_utf8_t out = {nullptr, 0, nullptr};
    cef_string_utf16_to_utf8(str_.data(), str_.size(), &out);
    std::string result(out.str ? out.str : "", out.length);
    cef_string_utf8_clear(&out);
    return result;
  }
  std::u16string ToString16() const {
    return std::u16string(str_.begin(), str_.end());
  }
  std::wstring ToWString() const;

  operator std::string() const { return ToString(); }
  operator std::u16string() const { return ToString16(); }

  bool FromString(const std::string& src) {
    str_.clear();
    if (src.empty()) {
      WriteAttached();
      return true;
    }
    cef_string_utf16_t out = {nullptr, 0, nullptr};
    int ok = cef_string_utf8_to_utf16(src.data(), src.size(), &out);
    if (out.str)
      str_.assign(out.str, out.length);
    cef_string_utf16_clear(&out);
    WriteAttached();
    return ok != 0;
  }
  bool FromString16(const std::u16string& src) {
    str_.assign(src.begin(), src.end());
    WriteAttached();
    return true;
  }
  bool FromWString(const std::wstring& src);

  // Takes the text of |str| and frees it, as a CEF wrapper does with a
  // string that a library function returned. Null leaves this unchanged.
  void AttachToUserFree(cef_string_userfree_utf16_t str) {
    if (!str)
      return;
    if (str->str)
      str_.assign(str->str, str->length);
    else
      str_.clear();
    cef_string_userfree_utf16_free(str);
  }

 private:
  void WriteAttached() {
    if (attached_)
      cef_string_utf16_set(str_.data(), str_.size(), attached_, 1);
  }

  string_type str_;
  cef_string_utf16_t* attached_ = nullptr;
};

typedef CefStringUTF16 CefString;

#if defined(_WIN32)
inline std::wstring CefStringUTF16::ToWString() const {
  return str_;
}
inline bool CefStringUTF16::FromWString(const std::wstring& src) {
  str_ = src;
  WriteAttached();
  return true;
}
#else
inline std::wstring CefStringUTF16::ToWString() const {
  std::wstring out;
  for (size_t i = 0; i < str_.size(); ++i) {
    char32_t c = str_[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < str_.size() &&
        str_[i + 1] >= 0xDC00 && str_[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (str_[i + 1] - 0xDC00);
      ++i;
    }
    out.push_back(static_cast<wchar_t>(c));
  }
  return out;
}
inline bool CefStringUTF16::FromWString(const std::wstring& src) {
  str_.clear();
  for (wchar_t w : src) {
    char32_t c = static_cast<char32_t>(w);
    if (c >= 0x10000) {
      c -= 0x10000;
      str_.push_back(static_cast<char16>(0xD800 + (c >> 10)));
      str_.push_back(static_cast<char16>(0xDC00 + (c & 0x3FF)));
    } else {
      str_.push_back(static_cast<char16>(c));
    }
  }
  WriteAttached();
  return true;
}
#endif

#endif  // CEF_INCLUDE_INTERNAL_CEF_STRING_H_
