// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// atob and btoa as Blink's WindowOrWorkerGlobalScope has them
// (core/frame/window_or_worker_global_scope.cc): btoa takes a string of
// Latin-1 characters, atob HTML's forgiving-base64 text, ASCII whitespace
// left out; what does not fit is an InvalidCharacterError.
#include <string>

#include "cefsim/engine/page_dom_exception.h"
#include "cefsim/engine/page_globals.h"
#include "cefsim/engine/v8_strings.h"

namespace cefsim {
namespace internal {
namespace {

// A character's index is its six-bit value. SextetOf is the inverse of this table, so the two must
// change together.
const char kAlphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The parameter is a full UTF-16 unit: narrowed to eight bits, U+0141 would pass for 'A'. Whatever
// lies outside the alphabet gives -1, '=' included, so padding that ForgivingDecode has not
// stripped fails the decode.
int SextetOf(uint16_t c) {
  if (c >= 'A' && c <= 'Z')
    return c - 'A';
  if (c >= 'a' && c <= 'z')
    return c - 'a' + 26;
  if (c >= '0' && c <= '9')
    return c - '0' + 52;
  if (c == '+')
    return 62;
  if (c == '/')
    return 63;
  return -1;
}

// Vertical tab is not in this set, so it makes atob fail, where isspace would let it through.
bool IsAsciiWhitespace(uint16_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

// The argument as UTF-16 units; false when its conversion threw.
bool ReadString(const v8::FunctionCallbackInfo<v8::Value>& info,
                std::u16string* out) {
  v8::Isolate* isolate = info.GetIsolate();
  v8::Local<v8::String> text;
  if (!info[0]->ToString(isolate->GetCurrentContext()).ToLocal(&text))
    return false;
  out->resize(text->Length());
  // The buffer has exactly Length() units, with no room for a terminator; -1 writes the whole
  // string.
  text->Write(isolate, reinterpret_cast<uint16_t*>(&(*out)[0]), 0, -1,
              v8::String::NO_NULL_TERMINATION);
  return true;
}

// Each byte becomes the character of the same value, 0 to 0xFF. The explicit length keeps zero
// bytes inside the result.
void ReturnLatin1(const v8::FunctionCallbackInfo<v8::Value>& info,
                  const std::string& bytes) {
  v8::Local<v8::String> result;
  if (v8::String::NewFromOneByte(
          info.GetIsolate(), reinterpret_cast<const uint8_t*>(bytes.data()),
          v8::NewStringType::kNormal, static_cast<int>(bytes.size()))
          .ToLocal(&result)) {
    info.GetReturnValue().Set(result);
  }
}

void Btoa(const v8::FunctionCallbackInfo<v8::Value>& info) {
  std::u16string text;
  if (!CheckArgumentCount(info, "Window", "btoa", 1) ||
      !ReadString(info, &text)) {
    return;
  }
  // The whole string is checked before encoding, so each unit below fits the eight bits it gets in
  // a group.
  for (char16_t c : text) {
    if (c > 0xFF) {
      ThrowDOMException(info.GetIsolate(), "InvalidCharacterError",
                        FailedToExecute("Window", "btoa",
                                        "The string to be encoded contains "
                                        "characters outside of the Latin1 "
                                        "range."));
      return;
    }
  }
  std::string out;
  out.reserve((text.size() + 2) / 3 * 4);
  for (size_t i = 0; i < text.size(); i += 3) {
    const size_t left = text.size() - i;
    // Up to three bytes fill 24 bits from the top, missing ones as zero. "M" (0x4D) gives
    // 0x4D0000, whose first sextets are 19 and 16, hence "TQ==".
    const uint32_t bits =
        (static_cast<uint32_t>(text[i]) << 16) |
        (left > 1 ? static_cast<uint32_t>(text[i + 1]) << 8 : 0) |
        (left > 2 ? static_cast<uint32_t>(text[i + 2]) : 0);
    out += kAlphabet[(bits >> 18) & 63];
    out += kAlphabet[(bits >> 12) & 63];
    out += left > 1 ? kAlphabet[(bits >> 6) & 63] : '=';
    out += left > 2 ? kAlphabet[bits & 63] : '=';
  }
  ReturnLatin1(info, out);
}

// HTML's forgiving-base64 decode.
bool ForgivingDecode(const std::u16string& input, std::string* out) {
  std::u16string text;
  for (char16_t c : input) {
    if (!IsAsciiWhitespace(c))
      text += c;
  }
  // Padding may be absent, but if present it must complete a group of four: "TQ" and "TQ==" both
  // decode, while "TQ=" keeps its '=' and fails.
  if (text.size() % 4 == 0) {
    for (int i = 0; i < 2 && !text.empty() && text.back() == '='; ++i)
      text.pop_back();
  }
  // One character over a multiple of four carries six bits, too few for a byte.
  if (text.size() % 4 == 1)
    return false;
  uint32_t buffer = 0;
  int bits = 0;
  for (char16_t c : text) {
    const int sextet = SextetOf(c);
    if (sextet < 0)
      return false;
    // Old bits are never cleared; they shift out of the top, and at most 12 are live here. For
    // "TQ", 19 then 16 make 0x4D0 with 12 bits, so shifting by 4 yields 0x4D, "M".
    buffer = (buffer << 6) | static_cast<uint32_t>(sextet);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      *out += static_cast<char>((buffer >> bits) & 0xFF);
    }
  }
  // Two or four bits may be left over and are dropped whatever their value, so "TR" decodes to "M"
  // as well.
  return true;
}

void Atob(const v8::FunctionCallbackInfo<v8::Value>& info) {
  std::u16string text;
  if (!CheckArgumentCount(info, "Window", "atob", 1) ||
      !ReadString(info, &text)) {
    return;
  }
  std::string bytes;
  // A failed decode can leave some bytes in the output, which are discarded here.
  if (!ForgivingDecode(text, &bytes)) {
    ThrowDOMException(info.GetIsolate(), "InvalidCharacterError",
                      FailedToExecute("Window", "atob",
                                      "The string to be decoded is not "
                                      "correctly encoded."));
    return;
  }
  ReturnLatin1(info, bytes);
}

// Only the addresses of these two matter, as distinct template keys; their values are never read.
int g_atob_key;
int g_btoa_key;

v8::Local<v8::FunctionTemplate> Method(v8::Isolate* isolate,
                                       const void* key,
                                       v8::FunctionCallback callback) {
  return CachedFunctionTemplate(isolate, key, [=] {
    // The 1 is the function's length property, and kThrow makes calling it with new throw. The
    // empty signature means V8 does no receiver check.
    return v8::FunctionTemplate::New(isolate, callback, v8::Local<v8::Value>(),
                                     v8::Local<v8::Signature>(), 1,
                                     v8::ConstructorBehavior::kThrow);
  });
}

}  // namespace

void InstallBase64(v8::Local<v8::Context> context) {
  v8::Isolate* isolate = context->GetIsolate();
  DefineMethod(context, context->Global(), "atob",
               Method(isolate, &g_atob_key, Atob));
  DefineMethod(context, context->Global(), "btoa",
               Method(isolate, &g_btoa_key, Btoa));
}

}  // namespace internal
}  // namespace cefsim
