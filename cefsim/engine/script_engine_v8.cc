// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The render process's script contexts on V8: one per frame and document,
// each with the names Blink gives a window (page_globals.h).
#include "cefsim/common/utf.h"
#include "cefsim/engine/engine.h"
#include "cefsim/engine/page_globals.h"
#include "cefsim/engine/v8_context_impl.h"
#include "cefsim/engine/v8_strings.h"
#include "cefsim/engine/window_error_event.h"
#include "cefsim/renderer/browser.h"
#include "cefsim/renderer/script_engine.h"
#include "cefsim/renderer/script_forbidden_scope.h"

namespace cefsim {
namespace internal {
CefRefPtr<CefV8Context> CreateScriptContext(Frame* frame,
                                            ScriptHost* host,
                                            bool main_world) {
  Engine* engine = Engine::Get();
  if (!engine)
    return nullptr;
  v8::Isolate* isolate = engine->isolate();
  v8::HandleScope handle_scope(isolate);
  v8::Local<v8::Context> context = engine->NewContext(frame, host, main_world);
  InstallPageGlobals(context);
  InstallOnError(context);
  return new V8ContextImpl(isolate, context);
}

void ReleaseScriptContext(CefRefPtr<CefV8Context> context,
                          const std::function<void()>& will_release) {
  V8ContextImpl* impl = AsContextImpl(context);
  Engine* engine = Engine::Get();
  if (!impl || !engine) {
    will_release();
    return;
  }
  {
    v8::HandleScope handle_scope(engine->isolate());
    v8::Local<v8::Context> v8_context = impl->Get();
    if (v8_context.IsEmpty()) {
      will_release();
      return;
    }
    {
      v8::Context::Scope context_scope(v8_context);
      will_release();
    }
    engine->Release(v8_context);
  }
  // Chromium collects a detached document's objects soon after; doing it
  // now drops the handlers its functions held, so that what a closed
  // browser leaves behind can be counted.
  engine->CollectGarbage();
}

ScriptResult RunScript(CefRefPtr<CefV8Context> context,
                       const CefString& code,
                       const CefString& script_url,
                       int start_line,
                       bool want_value) {
  ScriptResult result;
  V8ContextImpl* impl = AsContextImpl(context);
  if (!impl || !impl->IsValid()) {
    result.exception = "no script context";
    return result;
  }
  if (IsScriptForbidden()) {
    result.exception = "Script execution is forbidden.";
    return result;
  }
  v8::Isolate* isolate = Engine::GetIsolate();
  v8::HandleScope handle_scope(isolate);
  v8::Local<v8::Context> v8_context = impl->Get();
  v8::Context::Scope context_scope(v8_context);
  // Verbose: what the script throws reaches the page's error reporting.
  v8::TryCatch try_catch(isolate);
  try_catch.SetVerbose(true);
  v8::MaybeLocal<v8::Value> value =
      CompileAndRun(v8_context, code, script_url, start_line);
  if (try_catch.HasCaught()) {
    v8::Local<v8::Message> message = try_catch.Message();
    result.exception = message.IsEmpty()
                           ? "Uncaught exception"
                           : ToUtf8(FromV8String(isolate, message->Get()));
    return result;
  }
  result.ok = !value.IsEmpty();
  if (result.ok && want_value)
    result.value = ToUtf8(ToCefString(v8_context, value.ToLocalChecked()));
  return result;
}

}  // namespace internal
}  // namespace cefsim
