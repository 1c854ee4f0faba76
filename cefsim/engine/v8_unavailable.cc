// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// A build without a script engine: no contexts and no script values.
#include "cefsim/common/counters.h"
#include "include/cef_v8.h"

namespace cefsim {

// No script values, so no wrappers of them.
int LiveWrapperCount() {
  return 0;
}

}  // namespace cefsim

CefRefPtr<CefV8Context> CefV8Context::GetCurrentContext() {
  return nullptr;
}

bool CefV8Context::InContext() {
  return false;
}

CefRefPtr<CefV8Value> CefV8Value::CreateNull() {
  return nullptr;
}

CefRefPtr<CefV8Value> CefV8Value::CreateBool(bool) {
  return nullptr;
}

CefRefPtr<CefV8Value> CefV8Value::CreateInt(int32) {
  return nullptr;
}

CefRefPtr<CefV8Value> CefV8Value::CreateUInt(uint32) {
  return nullptr;
}

CefRefPtr<CefV8Value> CefV8Value::CreateDouble(double) {
  return nullptr;
}

CefRefPtr<CefV8Value> CefV8Value::CreateString(const CefString&) {
  return nullptr;
}

CefRefPtr<CefV8Value> CefV8Value::CreateObject(CefRefPtr<CefV8Accessor>,
                                               CefRefPtr<CefV8Interceptor>) {
  return nullptr;
}

CefRefPtr<CefV8Value> CefV8Value::CreateArray(int) {
  return nullptr;
}

CefRefPtr<CefV8Value> CefV8Value::CreateFunction(const CefString&,
                                                 CefRefPtr<CefV8Handler>) {
  return nullptr;
}
