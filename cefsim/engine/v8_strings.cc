// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "cefsim/engine/v8_strings.h"

namespace cefsim {
namespace internal {

v8::Local<v8::String> ToV8String(v8::Isolate* isolate, const CefString& text) {
  static_assert(sizeof(char16) == sizeof(uint16_t), "CefString is UTF-16");
  v8::Local<v8::String> result;
  if (!v8::String::NewFromTwoByte(
           isolate, reinterpret_cast<const uint16_t*>(text.c_str()),
           v8::NewStringType::kNormal, static_cast<int>(text.length()))
           .ToLocal(&result)) {
    return v8::String::Empty(isolate);  // Longer than V8's maximum.
  }
  return result;
}

v8::Local<v8::String> ToV8String(v8::Isolate* isolate, const char* ascii) {
  return v8::String::NewFromUtf8(isolate, ascii).ToLocalChecked();
}

CefString FromV8String(v8::Isolate* isolate, v8::Local<v8::String> text) {
  const int length = text->Length();
  if (length == 0)
    return CefString();
  std::u16string units(static_cast<size_t>(length), u'\0');
  text->Write(isolate, reinterpret_cast<uint16_t*>(&units[0]), 0, length,
              v8::String::NO_NULL_TERMINATION);
  return CefString(units);
}

CefString ToCefString(v8::Local<v8::Context> context,
                      v8::Local<v8::Value> value) {
  v8::Isolate* isolate = context->GetIsolate();
  v8::TryCatch try_catch(isolate);
  v8::Local<v8::String> text;
  if (value.IsEmpty() || !value->ToString(context).ToLocal(&text))
    return CefString();
  return FromV8String(isolate, text);
}

}  // namespace internal
}  // namespace cefsim
