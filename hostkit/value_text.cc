// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "hostkit/value_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace hostkit {
namespace {

// Log lines show nesting deeper than this as "...": they are for
// people. Tests compare whole trees.
constexpr int kMaxShownDepth = 16;
// Still a finite budget, 1048576 levels, but far beyond the nesting of ordinary values.
constexpr int kWholeTree = 1 << 20;
// Limits the bytes listed for a binary value; its full size is printed regardless.
constexpr size_t kMaxShownBytes = 16;

// Expects surrogates to be dealt with by the caller: one passed in would be encoded as three
// bytes, which is not valid UTF-8. U+00E9 takes the two-byte branch and gives C3 A9.
void AppendUtf8(char32_t code, std::string* out) {
  if (code < 0x80) {
    out->push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (code >> 6)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (code >> 12)));
    out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (code >> 18)));
    out->push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

// For units up to 0xFFFF the text is six characters and a terminator, which fits the eight bytes.
void AppendEscape(uint32_t unit, std::string* out) {
  char escape[8];
  std::snprintf(escape, sizeof(escape), "\\u%04x", unit);
  out->append(escape);
}

// NaN and the infinities are spelled as JavaScript spells them; std::to_chars would write "nan"
// and "inf".
std::string Number(double value) {
  if (std::isnan(value))
    return "NaN";
  if (std::isinf(value))
    return value < 0 ? "-Infinity" : "Infinity";
  // The shortest form of a double needs at most 24 characters, as in -2.2250738585072014e-308, so
  // the conversion cannot run out of room.
  char buffer[32];
  // The shortest digits that read back as the same double; -0 keeps its sign.
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  // std::to_chars writes no terminator; the end of the text is result.ptr.
  return std::string(buffer, result.ptr);
}

// A null binary reads the same as an empty one, "binary 0 bytes".
std::string Binary(CefRefPtr<CefBinaryValue> binary) {
  const size_t size = binary ? binary->GetSize() : 0;
  std::string text = "binary " + std::to_string(size) + " bytes";
  std::vector<unsigned char> bytes(std::min(size, kMaxShownBytes));
  if (!bytes.empty())
    binary->GetData(bytes.data(), bytes.size(), 0);
  for (unsigned char byte : bytes) {
    // A space, two hex digits and the terminator fill this exactly.
    char hex[4];
    std::snprintf(hex, sizeof(hex), " %02x", byte);
    text += hex;
  }
  // With 20 bytes, 16 are listed and the dots stand for the other 4, which the size in front still
  // counts.
  if (size > kMaxShownBytes)
    text += " ...";
  return text;
}

// |levels| more levels of nesting are shown in full.
std::string DescribeListAt(CefRefPtr<CefListValue> list, int levels);
// Declared ahead of Describe because it calls both functions and they call it back for each entry.
std::string DescribeDictionaryAt(CefRefPtr<CefDictionaryValue> dictionary,
                                 int levels);

// Describes the entry at |key|: an index for a list, a string for a dictionary, an ignored number
// for SingleValue. Container needs only operator-> and the typed getters. GetType picks the
// getter, so each value is read as the type it is stored with.
template <typename Container, typename Key>
std::string Describe(Container& container, const Key& key, int levels) {
  switch (container->GetType(key)) {
    case VTYPE_NULL:
      return "null";
    case VTYPE_BOOL:
      return container->GetBool(key) ? "bool true" : "bool false";
    case VTYPE_INT:
      return "int " + std::to_string(container->GetInt(key));
    case VTYPE_DOUBLE:
      return "double " + Number(container->GetDouble(key));
    case VTYPE_STRING:
      return "string " + QuoteText(container->GetString(key).ToString16());
    case VTYPE_BINARY:
      return Binary(container->GetBinary(key));
    case VTYPE_DICTIONARY:
      // Going into a container uses up one level; scalars leave the budget alone.
      return DescribeDictionaryAt(container->GetDictionary(key), levels - 1);
    case VTYPE_LIST:
      return DescribeListAt(container->GetList(key), levels - 1);
    case VTYPE_INVALID:
      break;
  }
  return "invalid";
}

// The budget is spent once it drops below zero. From DescribeEntries' 16, the first nested list
// arrives with 15 and the sixteenth with 0, both written out; the seventeenth arrives with -1 and
// is cut. A null list reads as "list []".
std::string DescribeListAt(CefRefPtr<CefListValue> list, int levels) {
  if (levels < 0)
    return "list [...]";
  std::string text = "list [";
  const size_t size = list ? list->GetSize() : 0;
  for (size_t i = 0; i < size; ++i) {
    if (i > 0)
      text += ", ";
    text += Describe(list, i, levels);
  }
  return text + "]";
}

std::string DescribeDictionaryAt(CefRefPtr<CefDictionaryValue> dictionary,
                                 int levels) {
  if (levels < 0)
    return "dictionary {...}";
  // Stays empty for a null dictionary, which then reads as "dictionary {}". Entries appear in the
  // order GetKeys returns them.
  CefDictionaryValue::KeyList keys;
  if (dictionary)
    dictionary->GetKeys(keys);
  std::string text = "dictionary {";
  for (size_t i = 0; i < keys.size(); ++i) {
    if (i > 0)
      text += ", ";
    text += QuoteText(keys[i].ToString16()) + ": " +
            Describe(dictionary, keys[i], levels);
  }
  return text + "}";
}

// One CefValue read through the getters that lists and dictionaries have,
// so that Describe serves it too.
class SingleValue {
 public:
  // The getters dereference the value unchecked, so it must not be null; DescribeValue tests that
  // first.
  explicit SingleValue(CefRefPtr<CefValue> value) : value_(value) {}
  // Returning itself lets Describe write container->GetType(key) here just as it does on a
  // CefRefPtr.
  SingleValue* operator->() { return this; }

  CefValueType GetType(int) { return value_->GetType(); }
  bool GetBool(int) { return value_->GetBool(); }
  int GetInt(int) { return value_->GetInt(); }
  double GetDouble(int) { return value_->GetDouble(); }
  CefString GetString(int) { return value_->GetString(); }
  CefRefPtr<CefBinaryValue> GetBinary(int) { return value_->GetBinary(); }
  CefRefPtr<CefDictionaryValue> GetDictionary(int) {
    return value_->GetDictionary();
  }
  CefRefPtr<CefListValue> GetList(int) { return value_->GetList(); }

 private:
  CefRefPtr<CefValue> value_;
};

std::string Escaped(const std::u16string& text, bool quoted) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if ((quoted && unit == u'"') || unit == u'\\') {
      out.push_back('\\');
      out.push_back(static_cast<char>(unit));
    } else if (unit < 0x20 || unit == 0x7F || unit == 0x2028 ||
               unit == 0x2029) {
      AppendEscape(unit, &out);
    } else if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() &&
               text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      // Joins a surrogate pair into one code point: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
      // 0x1F600, written as the four bytes F0 9F 98 80.
      AppendUtf8(0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00),
                 &out);
      // The low half is already written; without this step it would come round again and be
      // escaped as a lone surrogate.
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      AppendEscape(unit, &out);  // A lone surrogate.
    } else {
      AppendUtf8(unit, &out);
    }
  }
  return out;
}

}  // namespace

std::string QuoteText(const std::u16string& text) {
  return "\"" + Escaped(text, true) + "\"";
}

std::string EscapeText(const std::u16string& text) {
  return Escaped(text, false);
}

std::string DescribeValue(CefRefPtr<CefValue> value) {
  if (!value)
    return "null";
  // A named variable, because Describe takes its container by non-const reference; the key 0
  // passed with it is ignored.
  SingleValue single(value);
  return Describe(single, 0, kWholeTree);
}

// Gives empty text for a null list or when |first| is at or past the end.
std::string DescribeEntries(CefRefPtr<CefListValue> list, size_t first) {
  std::string text;
  const size_t size = list ? list->GetSize() : 0;
  for (size_t i = first; i < size; ++i) {
    // Compared with |first| and not 0, so that a later starting point does not put a comma in
    // front.
    if (i > first)
      text += ", ";
    text += Describe(list, i, kMaxShownDepth);
  }
  return text;
}

}  // namespace hostkit
