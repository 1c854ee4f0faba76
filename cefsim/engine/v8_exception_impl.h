// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// CefV8Exception and CefV8StackTrace read off V8's message and stack trace
// when they are made, so they outlive the context.
#ifndef CEFSIM_ENGINE_V8_EXCEPTION_IMPL_H_
#define CEFSIM_ENGINE_V8_EXCEPTION_IMPL_H_

#include <v8.h>

#include "include/cef_v8.h"

namespace cefsim {
namespace internal {

CefRefPtr<CefV8Exception> MakeException(v8::Local<v8::Context> context,
                                        v8::Local<v8::Message> message);
// With |text| instead of the message's own.
CefRefPtr<CefV8Exception> MakeException(v8::Local<v8::Context> context,
                                        v8::Local<v8::Message> message,
                                        const CefString& text);

// The message's stack trace (empty when V8 captured none).
CefRefPtr<CefV8StackTrace> MakeStackTrace(v8::Isolate* isolate,
                                          v8::Local<v8::Message> message);
CefRefPtr<CefV8StackTrace> MakeStackTrace(v8::Isolate* isolate,
                                          v8::Local<v8::StackTrace> trace);

}  // namespace internal
}  // namespace cefsim

#endif  // CEFSIM_ENGINE_V8_EXCEPTION_IMPL_H_
