// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The static entry points of cef_v8.h. As in CEF, values need the render
// process's isolate, and objects, arrays and functions an entered context.
#include "cefsim/engine/engine.h"
#include "cefsim/engine/v8_context_impl.h"
#include "cefsim/engine/v8_exception_impl.h"
#include "cefsim/engine/v8_function.h"
#include "cefsim/engine/v8_value_impl.h"
#include "include/cef_v8.h"

using cefsim::internal::Engine;
using cefsim::internal::V8ContextImpl;
using cefsim::internal::V8ValueImpl;

// Null has two causes: no isolate, or an isolate with no context entered. Each successful call
// wraps the current context in a new object, so compare contexts through the wrapper and not by
// pointer.
CefRefPtr<CefV8Context> CefV8Context::GetCurrentContext() {
  v8::Isolate* isolate = Engine::GetIsolate();
  if (!isolate || !isolate->InContext())
    return nullptr;
  // GetCurrentContext returns a Local, which needs an open handle scope, and a caller from plain
  // C++ may have none. The wrapper has to be built before this scope closes.
  v8::HandleScope handle_scope(isolate);
  return new V8ContextImpl(isolate, isolate->GetCurrentContext());
}

bool CefV8Context::InContext() {
  v8::Isolate* isolate = Engine::GetIsolate();
  return isolate && isolate->InContext();
}

// This and the other primitive and string factories ask only for a running engine. The Make
// functions fill plain C++ fields and create no V8 handle, so neither a handle scope nor an
// entered context is needed.
CefRefPtr<CefV8Value> CefV8Value::CreateNull() {
  return Engine::Get() ? V8ValueImpl::MakeNull() : nullptr;
}

CefRefPtr<CefV8Value> CefV8Value::CreateBool(bool value) {
  return Engine::Get() ? V8ValueImpl::MakeBool(value) : nullptr;
}

CefRefPtr<CefV8Value> CefV8Value::CreateInt(int32 value) {
  return Engine::Get() ? V8ValueImpl::MakeInt(value) : nullptr;
}

CefRefPtr<CefV8Value> CefV8Value::CreateUInt(uint32 value) {
  return Engine::Get() ? V8ValueImpl::MakeUInt(value) : nullptr;
}

CefRefPtr<CefV8Value> CefV8Value::CreateDouble(double value) {
  return Engine::Get() ? V8ValueImpl::MakeDouble(value) : nullptr;
}

CefRefPtr<CefV8Value> CefV8Value::CreateString(const CefString& value) {
  return Engine::Get() ? V8ValueImpl::MakeString(value) : nullptr;
}

CefRefPtr<CefV8Value> CefV8Value::CreateObject(
    CefRefPtr<CefV8Accessor> accessor,
    CefRefPtr<CefV8Interceptor> interceptor) {
  v8::Isolate* isolate = Engine::GetIsolate();
  if (!isolate || !isolate->InContext())
    return nullptr;
  v8::HandleScope handle_scope(isolate);
  return cefsim::internal::MakeObject(isolate->GetCurrentContext(), accessor,
                                      interceptor);
}

// V8 takes a negative length as 0, so CreateArray(-1) gives an empty array and not null. The true
// passed to FromV8 is what IsUserCreated later reports.
CefRefPtr<CefV8Value> CefV8Value::CreateArray(int length) {
  v8::Isolate* isolate = Engine::GetIsolate();
  if (!isolate || !isolate->InContext())
    return nullptr;
  v8::HandleScope handle_scope(isolate);
  return V8ValueImpl::FromV8(isolate->GetCurrentContext(),
                             v8::Array::New(isolate, length), true);
}

// Null also comes back for a null handler, which MakeFunction refuses before it allocates
// anything.
CefRefPtr<CefV8Value> CefV8Value::CreateFunction(
    const CefString& name,
    CefRefPtr<CefV8Handler> handler) {
  v8::Isolate* isolate = Engine::GetIsolate();
  if (!isolate || !isolate->InContext())
    return nullptr;
  v8::HandleScope handle_scope(isolate);
  return cefsim::internal::MakeFunction(isolate->GetCurrentContext(), name,
                                        handler);
}
