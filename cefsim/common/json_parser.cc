// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// CefParseJSON: RFC 8259 text to CEF values, built through the public value
// API so that the result is what any CefValue setter would store.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "cefsim/common/utf.h"
#include "include/cef_parser.h"

namespace {

using cefsim::internal::String16;

// Chromium's JSON reader stops at the same nesting.
constexpr int kMaxDepth = 200;

// Where a parsed value goes: the root value, a list index or a dictionary
// key.
class RootSink {
 public:
  explicit RootSink(CefValue* value) : value_(value) {}
  void SetNull() { value_->SetNull(); }
  void SetBool(bool flag) { value_->SetBool(flag); }
  void SetInt(int number) { value_->SetInt(number); }
  void SetDouble(double number) { value_->SetDouble(number); }
  void SetString(const CefString& text) { value_->SetString(text); }
  void SetList(CefRefPtr<CefListValue> list) { value_->SetList(list); }
  void SetDictionary(CefRefPtr<CefDictionaryValue> dictionary) {
    value_->SetDictionary(dictionary);
  }

 private:
  // Not owned: Parse holds the reference for as long as a sink writes here.
  CefValue* const value_;
};

// ParseList makes one sink per element and counts the index up from 0, so elements are stored in
// the order of the text.
class ListSink {
 public:
  ListSink(CefListValue* list, size_t index) : list_(list), index_(index) {}
  void SetNull() { list_->SetNull(index_); }
  void SetBool(bool flag) { list_->SetBool(index_, flag); }
  void SetInt(int number) { list_->SetInt(index_, number); }
  void SetDouble(double number) { list_->SetDouble(index_, number); }
  void SetString(const CefString& text) { list_->SetString(index_, text); }
  void SetList(CefRefPtr<CefListValue> list) { list_->SetList(index_, list); }
  void SetDictionary(CefRefPtr<CefDictionaryValue> dictionary) {
    list_->SetDictionary(index_, dictionary);
  }

 private:
  CefListValue* const list_;
  const size_t index_;
};

class DictionarySink {
 public:
  DictionarySink(CefDictionaryValue* dictionary, const CefString& key)
      : dictionary_(dictionary), key_(key) {}
  // A key given twice keeps its last value.
  void SetNull() { dictionary_->SetNull(key_); }
  void SetBool(bool flag) { dictionary_->SetBool(key_, flag); }
  void SetInt(int number) { dictionary_->SetInt(key_, number); }
  void SetDouble(double number) { dictionary_->SetDouble(key_, number); }
  void SetString(const CefString& text) { dictionary_->SetString(key_, text); }
  void SetList(CefRefPtr<CefListValue> list) {
    dictionary_->SetList(key_, list);
  }
  void SetDictionary(CefRefPtr<CefDictionaryValue> dictionary) {
    dictionary_->SetDictionary(key_, dictionary);
  }

 private:
  CefDictionaryValue* const dictionary_;
  // A reference, not a copy: the key must outlive the sink and the copies of it that ParseValue
  // passes on. ParseDictionary keeps it in a local across that call.
  const CefString& key_;
};

// Recursive descent over one cursor that only moves forward. The text is borrowed and need not end
// in a null, so the code compares the cursor with end_ before it reads. The first failure returns
// false through every level and Parse then gives null, so no partly built value gets out.
class JsonParser {
 public:
  JsonParser(const char* text, size_t size, cef_json_parser_options_t options)
      : at_(text),
        end_(text + size),
        trailing_commas_(options & JSON_PARSER_ALLOW_TRAILING_COMMAS) {}

  CefRefPtr<CefValue> Parse() {
    // The length is tested first, so a shorter text is not read past its end. The mark is skipped
    // only here; anywhere else outside a string its bytes fail as a value.
    if (end_ - at_ >= 3 && static_cast<unsigned char>(at_[0]) == 0xEF &&
        static_cast<unsigned char>(at_[1]) == 0xBB &&
        static_cast<unsigned char>(at_[2]) == 0xBF) {
      at_ += 3;  // A byte order mark.
    }
    CefRefPtr<CefValue> value = CefValue::Create();
    if (!ParseValue(RootSink(value.get()), 0))
      return nullptr;
    SkipWhitespace();
    // Text left over makes the whole parse fail: for "1 2" the cursor stops at the 2 and the
    // result is null.
    return at_ == end_ ? value : nullptr;
  }

 private:
  // The first character alone picks the kind of value. The sink is a template parameter, so the
  // same code serves the root, a list element and a dictionary entry. It is called only after the
  // value has parsed in full: a list or dictionary is filled first and attached afterwards.
  template <typename Sink>
  bool ParseValue(Sink sink, int depth) {
    SkipWhitespace();
    if (at_ == end_)
      return false;
    switch (*at_) {
      case '[': {
        CefRefPtr<CefListValue> list = CefListValue::Create();
        if (!ParseList(list.get(), depth + 1))
          return false;
        sink.SetList(list);
        return true;
      }
      case '{': {
        CefRefPtr<CefDictionaryValue> dictionary = CefDictionaryValue::Create();
        if (!ParseDictionary(dictionary.get(), depth + 1))
          return false;
        sink.SetDictionary(dictionary);
        return true;
      }
      case '"': {
        String16 text;
        if (!ParseString(&text))
          return false;
        sink.SetString(CefString(text));
        return true;
      }
      case 't':
        // The setter returns void, so the comma supplies the true; a word that does not match
        // never reaches the sink.
        return ConsumeWord("true") && (sink.SetBool(true), true);
      case 'f':
        return ConsumeWord("false") && (sink.SetBool(false), true);
      case 'n':
        return ConsumeWord("null") && (sink.SetNull(), true);
      default:
        // Any other character comes here too, such as a stray ']' or a letter, and fails because
        // no digit is found.
        return ParseNumber(sink);
    }
  }

  bool ParseList(CefListValue* list, int depth) {
    // The outermost container has depth 1, so 200 nested ones parse and the 201st fails. This
    // bounds the recursion, and with it the stack that a hostile or broken text can use.
    if (depth > kMaxDepth)
      return false;
    ++at_;  // '['
    size_t index = 0;
    SkipWhitespace();
    if (Consume(']'))
      return true;
    while (true) {
      if (!ParseValue(ListSink(list, index++), depth))
        return false;
      SkipWhitespace();
      if (Consume(']'))
        return true;
      if (!Consume(','))
        return false;
      SkipWhitespace();
      // With the option set, "[1,]" ends here. Without it the loop goes round and ParseValue fails
      // on the ']'. "[,]" fails either way, since a value must come before the comma.
      if (trailing_commas_ && Consume(']'))
        return true;
    }
  }

  bool ParseDictionary(CefDictionaryValue* dictionary, int depth) {
    if (depth > kMaxDepth)
      return false;
    ++at_;  // '{'
    SkipWhitespace();
    if (Consume('}'))
      return true;
    while (true) {
      String16 key;
      // ParseString skips its first character unseen, so the quote has to be checked here.
      // Whitespace before the key is already gone, both on entry and after a comma.
      if (at_ == end_ || *at_ != '"' || !ParseString(&key))
        return false;
      SkipWhitespace();
      if (!Consume(':'))
        return false;
      const CefString cef_key(key);
      if (!ParseValue(DictionarySink(dictionary, cef_key), depth))
        return false;
      SkipWhitespace();
      if (Consume('}'))
        return true;
      if (!Consume(','))
        return false;
      SkipWhitespace();
      if (trailing_commas_ && Consume('}'))
        return true;
    }
  }

  // At the opening quote. The text between the quotes is gathered as UTF-8
  // (escapes decoded) and checked once, when it is converted.
  bool ParseString(String16* out) {
    ++at_;
    std::string utf8;
    while (true) {
      const char* run = at_;
      // The cast matters where char is signed: bytes from 0x80 up would be negative, look smaller
      // than 0x20 and be refused as control characters.
      while (at_ != end_ && *at_ != '"' && *at_ != '\\' &&
             static_cast<unsigned char>(*at_) >= 0x20) {
        ++at_;
      }
      utf8.append(run, at_);
      if (at_ == end_ || static_cast<unsigned char>(*at_) < 0x20)
        return false;  // Unterminated, or a raw control character.
      // Steps over the quote or the backslash, whichever ended the run, so ParseEscape starts at
      // the character after the backslash.
      if (*at_++ == '"')
        break;
      if (!ParseEscape(&utf8))
        return false;
    }
    // False when the text held bytes that are not UTF-8.
    return cefsim::internal::Utf8ToUtf16(utf8.data(), utf8.size(), out);
  }

  // After the backslash.
  bool ParseEscape(std::string* utf8) {
    if (at_ == end_)
      return false;
    switch (*at_++) {
      case '"':
        utf8->push_back('"');
        return true;
      case '\\':
        utf8->push_back('\\');
        return true;
      case '/':
        utf8->push_back('/');
        return true;
      case 'b':
        utf8->push_back('\b');
        return true;
      case 'f':
        utf8->push_back('\f');
        return true;
      case 'n':
        utf8->push_back('\n');
        return true;
      case 'r':
        utf8->push_back('\r');
        return true;
      case 't':
        utf8->push_back('\t');
        return true;
      case 'u':
        break;
      default:
        return false;
    }
    uint32_t unit;
    if (!ParseHex4(&unit))
      return false;
    char32_t code_point = unit;
    if (unit >= 0xDC00 && unit < 0xE000)
      return false;  // A low surrogate with no high one before it.
    if (unit >= 0xD800 && unit < 0xDC00) {
      uint32_t low;
      if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u')
        return false;  // A lone high surrogate.
      at_ += 2;
      if (!ParseHex4(&low) || low < 0xDC00 || low >= 0xE000)
        return false;
      code_point = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
    }
    cefsim::internal::AppendUtf8(code_point, utf8);
    return true;
  }

  // Exactly four digits in either case, the most significant first: "00e9" goes through 0, 0, 0xE
  // to 0xE9.
  bool ParseHex4(uint32_t* unit) {
    if (end_ - at_ < 4)
      return false;
    *unit = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = *at_++;
      uint32_t digit;
      if (c >= '0' && c <= '9')
        digit = c - '0';
      else if (c >= 'a' && c <= 'f')
        digit = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F')
        digit = c - 'A' + 10;
      else
        return false;
      *unit = (*unit << 4) | digit;
    }
    return true;
  }

  // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?: an int when it has no
  // fraction or exponent and fits one, else a finite double.
  template <typename Sink>
  bool ParseNumber(Sink sink) {
    const char* start = at_;
    Consume('-');
    // After a leading 0 the integer part is over. In "01" the 1 is left for the caller, which
    // finds no comma, bracket or end there and fails.
    if (Consume('0')) {
      // No leading zeros.
    } else if (!ConsumeDigits()) {
      return false;
    }
    bool integral = true;
    if (Consume('.')) {
      integral = false;
      if (!ConsumeDigits())
        return false;
    }
    if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
      integral = false;
      ++at_;
      // At most one sign: if there is no '+', a '-' is taken when present. A second sign fails in
      // ConsumeDigits.
      if (!Consume('+'))
        Consume('-');
      if (!ConsumeDigits())
        return false;
    }
    if (integral) {
      int number;
      // 2147483647 is stored as an int where int has 32 bits; 2147483648 is out of range and falls
      // through to the double below.
      const auto parsed = std::from_chars(start, at_, number);
      if (parsed.ec == std::errc() && parsed.ptr == at_) {
        sink.SetInt(number);
        return true;
      }
    }
    double number = 0;
    const auto parsed = std::from_chars(start, at_, number);
    // from_chars reports the same error for both ends of the range and leaves the number unset, so
    // the text itself must tell which it was: 1e400 has exponent 400 and fails, 1e-400 has -400
    // and becomes zero.
    if (parsed.ec == std::errc::result_out_of_range) {
      // Too small a number reads as zero; too large a one does not parse.
      if (DecimalExponent(start, at_) >= 0)
        return false;
      // The sign survives, so -1e-400 gives negative zero.
      number = *start == '-' ? -0.0 : 0.0;
    } else if (parsed.ec != std::errc() || !std::isfinite(number)) {
      return false;
    }
    sink.SetDouble(number);
    return true;
  }

  // The power of ten of the first significant digit of a well-formed number.
  static long long DecimalExponent(const char* start, const char* end) {
    const char* at = *start == '-' ? start + 1 : start;
    const char* mantissa_end = at;
    while (mantissa_end != end && *mantissa_end != 'e' && *mantissa_end != 'E')
      ++mantissa_end;
    // Stops at the end of the mantissa when there is no point, which then stands for a point after
    // the last digit.
    const char* point = at;
    while (point != mantissa_end && *point != '.')
      ++point;
    long long exponent = 0;
    const char* first = at;
    while (first != mantissa_end && (*first == '0' || *first == '.'))
      ++first;
    // Returns before the written exponent is added, so zero counts as tiny even in 0e999.
    if (first == mantissa_end)
      return -(1LL << 40);  // Zero.
    // 123.4 has its first digit three places before the point and gives 2; in 0.05 the 5 is two
    // places after the point and gives -2.
    if (first < point)
      exponent = point - first - 1;
    else
      exponent = -(first - point);
    if (mantissa_end != end) {
      const char* digits = mantissa_end + 1;
      const bool negative = *digits == '-';
      // from_chars takes no '+', so the sign is skipped here, and a minus is applied when the
      // exponent is added: 0.05e3 gives -2 + 3 = 1.
      if (*digits == '+' || negative)
        ++digits;
      long long written = 0;
      // An exponent too long for long long counts as 2^40, which still outweighs the digits of any
      // mantissa shorter than that.
      if (std::from_chars(digits, end, written).ec != std::errc())
        written = 1LL << 40;
      exponent += negative ? -written : written;
    }
    return exponent;
  }

  // False when there is no digit at all, which is how "-", "1." and "1e" are refused.
  bool ConsumeDigits() {
    const char* start = at_;
    while (at_ != end_ && *at_ >= '0' && *at_ <= '9')
      ++at_;
    return at_ != start;
  }

  // Compares with a copy of the cursor and moves the real one only on a full match. What follows
  // the word is left to the caller, so "truex" fails on the x.
  bool ConsumeWord(const char* word) {
    const char* at = at_;
    for (; *word; ++word, ++at) {
      if (at == end_ || *at != *word)
        return false;
    }
    at_ = at;
    return true;
  }

  // On a mismatch the cursor stays put, so callers can use this both for a required character and
  // to try an optional one.
  bool Consume(char c) {
    if (at_ == end_ || *at_ != c)
      return false;
    ++at_;
    return true;
  }

  void SkipWhitespace() {
    while (at_ != end_ &&
           (*at_ == ' ' || *at_ == '\t' || *at_ == '\n' || *at_ == '\r')) {
      ++at_;
    }
  }

  const char* at_;
  const char* const end_;
  const bool trailing_commas_;
};

}  // namespace

// The UTF-8 copy is a local that lives until the parser returns. An empty string has size 0 and so
// gives null.
CefRefPtr<CefValue> CefParseJSON(const CefString& json_string,
                                 cef_json_parser_options_t options) {
  const std::string json = cefsim::internal::ToUtf8(json_string);
  return CefParseJSON(json.data(), json.size(), options);
}

CefRefPtr<CefValue> CefParseJSON(const void* json,
                                 size_t json_size,
                                 cef_json_parser_options_t options) {
  // Null or empty input stops here; text of whitespace alone gets into the parser and gives null
  // there, as ParseValue reaches the end.
  if (!json || json_size == 0)
    return nullptr;
  return JsonParser(static_cast<const char*>(json), json_size, options).Parse();
}
