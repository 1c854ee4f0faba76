// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "hostkit/json_call_text.h"

#include <charconv>
#include <cmath>
#include <string>
#include <utility>

#include "hostkit/script_string_literal.h"

namespace hostkit {

namespace {

bool IsHighSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Printable ASCII that JSON and the script literal both keep as it is.
bool IsPlain(char16_t unit) {
  return unit >= 0x20 && unit < 0x7F && unit != u'"' && unit != u'\\' &&
         unit != u'<' && unit != u'>' && unit != u'&';
}

// Where the JSON goes: as it is, or already as the characters of a script
// string literal, so that a call script is written in one pass.
class TextOut {
 public:
  explicit TextOut(bool as_literal) : as_literal_(as_literal) {}

  void push_back(char16_t unit) {
    if (as_literal_)
      AppendScriptStringLiteralUnit(unit, &text_);
    else
      text_.push_back(unit);
  }
  // Units that neither JSON nor the literal escape.
  template <typename Unit>
  void AppendPlain(const Unit* units, size_t count) {
    const size_t at = text_.size();
    text_.resize(at + count);
    for (size_t i = 0; i < count; ++i)
      text_[at + i] = static_cast<char16_t>(units[i]);
  }
  std::u16string& text() { return text_; }

 private:
  const bool as_literal_;
  std::u16string text_;
};

void AppendAscii(const char* text, TextOut& out) {
  for (; *text; ++text)
    out.push_back(static_cast<char16_t>(*text));
}

void AppendUnicodeEscape(char16_t unit, TextOut& out) {
  static const char kHex[] = "0123456789abcdef";
  AppendAscii("\\u", out);
  for (int shift = 12; shift >= 0; shift -= 4)
    out.push_back(static_cast<char16_t>(kHex[(unit >> shift) & 0xF]));
}

// Read in place: CefString's char16 is wchar_t on Windows, char16_t
// elsewhere.
void AppendJsonString(const CefString& string, TextOut& out) {
  const auto* text = string.c_str();
  const size_t size = string.length();
  out.push_back(u'"');
  for (size_t i = 0; i < size; ++i) {
    // Most of a long text needs no escape: taken a run at a time.
    size_t run = i;
    while (run < size && IsPlain(static_cast<char16_t>(text[run])))
      ++run;
    if (run > i) {
      out.AppendPlain(text + i, run - i);
      i = run;
      if (i == size)
        break;
    }
    const char16_t unit = static_cast<char16_t>(text[i]);
    switch (unit) {
      case u'"':
        AppendAscii("\\\"", out);
        continue;
      case u'\\':
        AppendAscii("\\\\", out);
        continue;
      case u'\b':
        AppendAscii("\\b", out);
        continue;
      case u'\f':
        AppendAscii("\\f", out);
        continue;
      case u'\n':
        AppendAscii("\\n", out);
        continue;
      case u'\r':
        AppendAscii("\\r", out);
        continue;
      case u'\t':
        AppendAscii("\\t", out);
        continue;
      default:
        break;
    }
    if (IsHighSurrogate(unit) && i + 1 < size &&
        IsLowSurrogate(static_cast<char16_t>(text[i + 1]))) {
      out.push_back(unit);
      out.push_back(static_cast<char16_t>(text[++i]));
    } else if (unit < 0x20 || unit == 0x2028 || unit == 0x2029 ||
               IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      // JSON allows U+2028/U+2029 raw, older script parsers do not; a lone
      // surrogate has no raw form in valid UTF-16.
      AppendUnicodeEscape(unit, out);
    } else {
      out.push_back(unit);
    }
  }
  out.push_back(u'"');
}

void AppendDouble(double number, TextOut& out) {
  if (!std::isfinite(number)) {
    AppendAscii("null", out);
    return;
  }
  // Shortest digits that read back as the same double, and independent of
  // the locale (printf would write a decimal comma in some).
  char buffer[32];
  const std::to_chars_result result =
      std::to_chars(buffer, buffer + sizeof(buffer), number);
  *result.ptr = '\0';
  AppendAscii(buffer, out);
}

// Written here rather than with CefWriteJSON: that takes the event as one
// CefValue, copied together first, and answers a value with no JSON form (a
// binary, too deep a nesting) with an empty string, where this writer names
// the argument and the reason ("args[1][\"key\"]: binary value has no JSON
// form"). The stand-in has no CefWriteJSON either (cef_parser.h), so the kit
// is tested here as it ships.
class JsonWriter {
 public:
  JsonWriter(std::string root_path, bool as_literal)
      : out_(as_literal), path_(std::move(root_path)) {}

  bool WriteValue(CefRefPtr<CefValue> value, int depth) {
    if (!value)
      return Fail("no value");
    switch (value->GetType()) {
      case VTYPE_NULL:
        AppendAscii("null", out_);
        return true;
      case VTYPE_BOOL:
        AppendAscii(value->GetBool() ? "true" : "false", out_);
        return true;
      case VTYPE_INT:
        AppendAscii(std::to_string(value->GetInt()).c_str(), out_);
        return true;
      case VTYPE_DOUBLE:
        AppendDouble(value->GetDouble(), out_);
        return true;
      case VTYPE_STRING:
        AppendJsonString(value->GetString(), out_);
        return true;
      case VTYPE_LIST:
        return WriteList(value->GetList(), depth + 1);
      case VTYPE_DICTIONARY:
        return WriteDictionary(value->GetDictionary(), depth + 1);
      case VTYPE_BINARY:
        return Fail("binary value has no JSON form");
      case VTYPE_INVALID:
        break;
    }
    return Fail("invalid value");
  }

  // |depth|: how many lists and dictionaries deep a value is, counting this
  // one; the arguments list itself is at 0, and is written from |first| on.
  bool WriteList(CefRefPtr<CefListValue> list, int depth, size_t first = 0) {
    if (!list)
      return Fail("no list");
    if (depth > kMaxNestingDepth)
      return Fail("nested more than " + std::to_string(kMaxNestingDepth) +
                  " levels deep");
    out_.push_back(u'[');
    const size_t size = list->GetSize();
    for (size_t index = first; index < size; ++index) {
      if (index > first)
        out_.push_back(u',');
      const size_t path_length = path_.size();
      path_ += "[" + std::to_string(index - first) + "]";
      if (!WriteValue(list->GetValue(index), depth))
        return false;
      path_.resize(path_length);
    }
    out_.push_back(u']');
    return true;
  }

  bool WriteDictionary(CefRefPtr<CefDictionaryValue> dictionary, int depth) {
    if (!dictionary)
      return Fail("no dictionary");
    if (depth > kMaxNestingDepth)
      return Fail("nested more than " + std::to_string(kMaxNestingDepth) +
                  " levels deep");
    CefDictionaryValue::KeyList keys;
    if (!dictionary->GetKeys(keys))
      return Fail("dictionary keys cannot be read");
    out_.push_back(u'{');
    for (size_t i = 0; i < keys.size(); ++i) {
      if (i > 0)
        out_.push_back(u',');
      AppendJsonString(keys[i], out_);
      out_.push_back(u':');
      const size_t path_length = path_.size();
      path_ += "[\"" + keys[i].ToString() + "\"]";
      if (!WriteValue(dictionary->GetValue(keys[i]), depth))
        return false;
      path_.resize(path_length);
    }
    out_.push_back(u'}');
    return true;
  }

  TextOut& out() { return out_; }

  JsonText Result(bool written) {
    JsonText result;
    if (written)
      result.text = std::move(out_.text());
    else
      result.error = std::move(error_);
    return result;
  }

 private:
  bool Fail(const std::string& what) {
    error_ = path_ + ": " + what;
    return false;
  }

  TextOut out_;
  std::string path_;
  std::string error_;
};

}  // namespace

JsonText ValueToJson(CefRefPtr<CefValue> value) {
  JsonWriter writer("value", false);
  // Counted as an argument is, so that the same nesting passes.
  const bool written = writer.WriteValue(value, 0);
  return writer.Result(written);
}

namespace {

JsonText WriteCallText(const CefString& event_name,
                       CefRefPtr<CefListValue> arguments,
                       size_t first,
                       bool as_literal,
                       const std::u16string& before,
                       const std::u16string& after) {
  JsonWriter writer("args", as_literal);
  writer.out().text() = before;
  AppendAscii("{\"method\":", writer.out());
  AppendJsonString(event_name, writer.out());
  AppendAscii(",\"args\":", writer.out());
  bool written = true;
  if (arguments)
    written = writer.WriteList(arguments, 0, first);
  else
    AppendAscii("[]", writer.out());
  if (written) {
    writer.out().push_back(u'}');
    writer.out().text() += after;
  }
  return writer.Result(written);
}

}  // namespace

JsonText BuildCallText(const CefString& event_name,
                       CefRefPtr<CefListValue> arguments,
                       size_t first) {
  return WriteCallText(event_name, arguments, first, false, u"", u"");
}

JsonText BuildCallTextScript(const CefString& event_name,
                             CefRefPtr<CefListValue> arguments,
                             size_t first,
                             const std::u16string& before,
                             const std::u16string& after) {
  return WriteCallText(event_name, arguments, first, true, before, after);
}

}  // namespace hostkit
