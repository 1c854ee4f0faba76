// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// CefString to and from V8 strings, unit for unit (both are UTF-16).
#ifndef CEFSIM_ENGINE_V8_STRINGS_H_
#define CEFSIM_ENGINE_V8_STRINGS_H_

#include <v8.h>

#include "include/internal/cef_string.h"

namespace cefsim {
namespace internal {

v8::Local<v8::String> ToV8String(v8::Isolate* isolate, const CefString& text);
v8::Local<v8::String> ToV8String(v8::Isolate* isolate, const char* ascii);
CefString FromV8String(v8::Isolate* isolate, v8::Local<v8::String> text);
// String(value), or empty when that throws.
CefString ToCefString(v8::Local<v8::Context> context,
                      v8::Local<v8::Value> value);

}  // namespace internal
}  // namespace cefsim

#endif  // CEFSIM_ENGINE_V8_STRINGS_H_
