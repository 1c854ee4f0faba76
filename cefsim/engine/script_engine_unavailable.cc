// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// A build without a script engine: frames get no context.
#include "cefsim/renderer/script_engine.h"

namespace cefsim {
namespace internal {

void StartScriptEngine() {}

void StopScriptEngine() {}

void SetUncaughtExceptionStackSize(int /*frames*/) {}

CefRefPtr<CefV8Context> CreateScriptContext(Frame* /*frame*/,
                                            ScriptHost* /*host*/,
                                            bool /*main_world*/) {
  return nullptr;
}

void ReleaseScriptContext(CefRefPtr<CefV8Context> /*context*/,
                          const std::function<void()>& will_release) {
  will_release();
}

void DispatchUnloadEvents(CefRefPtr<CefV8Context> /*context*/) {}

ScriptResult RunScript(CefRefPtr<CefV8Context> /*context*/,
                       const CefString& /*code*/,
                       const CefString& /*script_url*/,
                       int /*start_line*/,
                       bool /*want_value*/) {
  ScriptResult result;
  result.exception = "no script engine";
  return result;
}

}  // namespace internal
}  // namespace cefsim
