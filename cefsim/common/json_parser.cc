// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// CefParseJSON: RFC 8259 text to CEF values, built as the nodes that the
// CefValue setters store, in one pass over the text.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cefsim/common/utf.h"
#include "cefsim/common/value_tree.h"
#include "cefsim/common/values_impl.h"
#include "include/cef_parser.h"

namespace {

using cefsim::internal::BoolNode;
using cefsim::internal::ContainerNode;
using cefsim::internal::DictionaryData;
using cefsim::internal::DictionaryValueImpl;
using cefsim::internal::DoubleNode;
using cefsim::internal::IntNode;
using cefsim::internal::ListData;
using cefsim::internal::ListValueImpl;
using cefsim::internal::Node;
using cefsim::internal::NullNode;
using cefsim::internal::Utf8StringNode;

// Chromium's JSON reader stops at the same nesting.
constexpr int kMaxDepth = 200;

// Where a parsed value goes: the root value, a list index or a dictionary
// key.
class JsonParser {
 public:
  JsonParser(const char* text, size_t size, cef_json_parser_options_t options)
      : at_(text),
        end_(text + size),
        trailing_commas_(options & JSON_PARSER_ALLOW_TRAILING_COMMAS),
        scratch_(kMaxDepth + 1) {}

  CefRefPtr<CefValue> Parse() {
    if (end_ - at_ >= 3 && static_cast<unsigned char>(at_[0]) == 0xEF &&
        static_cast<unsigned char>(at_[1]) == 0xBB &&
        static_cast<unsigned char>(at_[2]) == 0xBF) {
      at_ += 3;  // A byte order mark.
    }
    Node root;
    if (!ParseValue(&root, 0))
      return nullptr;
    SkipWhitespace();
    return at_ == end_ ? ToValue(std::move(root)) : nullptr;
  }

 private:
  // The tree is built as nodes, as the setters store them, and handed over
  // once: through the handles, every container stored was searched for its
  // parent, which made nesting cost its depth again.
  static CefRefPtr<CefValue> ToValue(Node root) {
    CefRefPtr<CefValue> value = CefValue::Create();
    switch (root.type()) {
      case VTYPE_LIST:
        value->SetList(ListValueImpl::NewOwner(root.list()));
        break;
      case VTYPE_DICTIONARY:
        value->SetDictionary(DictionaryValueImpl::NewOwner(root.dictionary()));
        break;
      case VTYPE_BOOL:
        value->SetBool(root.bool_value());
        break;
      case VTYPE_INT:
        value->SetInt(root.int_value());
        break;
      case VTYPE_DOUBLE:
        value->SetDouble(root.double_value());
        break;
      case VTYPE_STRING:
        value->SetString(root.string_value());
        break;
      default:
        value->SetNull();
        break;
    }
    return value;
  }

  bool ParseValue(Node* out, int depth) {
    SkipWhitespace();
    if (at_ == end_)
      return false;
    switch (*at_) {
      case '[':
        return ParseList(out, depth + 1);
      case '{':
        return ParseDictionary(out, depth + 1);
      case '"': {
        std::string text;
        if (!ParseString(&text))
          return false;
        *out = Utf8StringNode(std::move(text));
        return true;
      }
      case 't':
        return ConsumeWord("true") && (*out = BoolNode(true), true);
      case 'f':
        return ConsumeWord("false") && (*out = BoolNode(false), true);
      case 'n':
        return ConsumeWord("null") && (*out = NullNode(), true);
      default:
        return ParseNumber(out);
    }
  }

  bool ParseList(Node* out, int depth) {
    if (depth > kMaxDepth)
      return false;
    ++at_;  // '['
    // Gathered where this depth's lists are gathered, then moved into a
    // vector of the list's size: growing each list in place freed every
    // outgrown buffer, and glibc then swept those on each large request.
    std::vector<Node>& items = scratch_[depth];
    items.clear();
    SkipWhitespace();
    if (!Consume(']')) {
      while (true) {
        items.emplace_back();
        if (!ParseValue(&items.back(), depth))
          return false;
        SkipWhitespace();
        if (Consume(']'))
          break;
        if (!Consume(','))
          return false;
        SkipWhitespace();
        if (trailing_commas_ && Consume(']'))
          break;
      }
    }
    auto list = std::make_shared<ListData>();
    // A long list takes the gathered vector itself rather than a second
    // copy of it; long lists are few, so regrowing the scratch costs little.
    constexpr size_t kTakeWhole = 4096;
    if (items.size() >= kTakeWhole) {
      list->items = std::move(items);
      items = std::vector<Node>();
    } else {
      list->items.assign(std::make_move_iterator(items.begin()),
                         std::make_move_iterator(items.end()));
      items.clear();
    }
    *out = ContainerNode(std::move(list));
    return true;
  }

  bool ParseDictionary(Node* out, int depth) {
    if (depth > kMaxDepth)
      return false;
    ++at_;  // '{'
    auto dictionary = std::make_shared<DictionaryData>();
    SkipWhitespace();
    if (!Consume('}')) {
      while (true) {
        std::string key;
        if (at_ == end_ || *at_ != '"' || !ParseString(&key))
          return false;
        SkipWhitespace();
        if (!Consume(':'))
          return false;
        Node value;
        if (!ParseValue(&value, depth))
          return false;
        // A key given twice keeps its last value.
        dictionary->items.insert_or_assign(std::move(key), std::move(value));
        SkipWhitespace();
        if (Consume('}'))
          break;
        if (!Consume(','))
          return false;
        SkipWhitespace();
        if (trailing_commas_ && Consume('}'))
          break;
      }
    }
    *out = ContainerNode(std::move(dictionary));
    return true;
  }

  // At the opening quote. The text between the quotes is gathered as UTF-8
  // (escapes decoded) and checked once at the end.
  bool ParseString(std::string* out) {
    ++at_;
    std::string& utf8 = *out;
    while (true) {
      const char* run = at_;
      while (at_ != end_ && *at_ != '"' && *at_ != '\\' &&
             static_cast<unsigned char>(*at_) >= 0x20) {
        ++at_;
      }
      utf8.append(run, at_);
      if (at_ == end_ || static_cast<unsigned char>(*at_) < 0x20)
        return false;  // Unterminated, or a raw control character.
      if (*at_++ == '"')
        break;
      if (!ParseEscape(&utf8))
        return false;
    }
    // False when the text held bytes that are not UTF-8.
    return cefsim::internal::IsValidUtf8(utf8.data(), utf8.size());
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
  bool ParseNumber(Node* out) {
    const char* start = at_;
    Consume('-');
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
      if (!Consume('+'))
        Consume('-');
      if (!ConsumeDigits())
        return false;
    }
    if (integral) {
      int number;
      const auto parsed = std::from_chars(start, at_, number);
      if (parsed.ec == std::errc() && parsed.ptr == at_) {
        *out = IntNode(number);
        return true;
      }
    }
    double number = 0;
    const auto parsed = std::from_chars(start, at_, number);
    if (parsed.ec == std::errc::result_out_of_range) {
      // Too small a number reads as zero; too large a one does not parse.
      if (DecimalExponent(start, at_) >= 0)
        return false;
      number = *start == '-' ? -0.0 : 0.0;
    } else if (parsed.ec != std::errc() || !std::isfinite(number)) {
      return false;
    }
    *out = DoubleNode(number);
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
  // By depth; never resized, so a depth's entry stays where it is.
  std::vector<std::vector<Node>> scratch_;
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
