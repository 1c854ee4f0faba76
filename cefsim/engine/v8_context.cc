// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "cefsim/engine/v8_context_impl.h"

#include "cefsim/engine/v8_exception_impl.h"
#include "cefsim/engine/v8_strings.h"
#include "cefsim/engine/v8_value_impl.h"
#include "cefsim/renderer/script_forbidden_scope.h"

namespace cefsim {
namespace internal {

// Wraps a V8 context for CEF callers and runs script in it. A wrapper pairs a weak handle with the
// state shared through the context's record, and IsValid needs both. Eval sets up the scopes and
// the TryCatch, lets CompileAndRun do the work, then reads the outcome from the TryCatch. Enter
// and Exit are counted per wrapper, so they must be paired on the same one.
V8ContextImpl* AsContextImpl(const CefRefPtr<CefV8Context>& context) {
  return dynamic_cast<V8ContextImpl*>(context.get());
}

v8::MaybeLocal<v8::Value> CompileAndRun(v8::Local<v8::Context> context,
                                        const CefString& code,
                                        const CefString& script_url,
                                        int start_line) {
  v8::Isolate* isolate = context->GetIsolate();
  // V8 takes a zero-based line offset while start_line counts from 1: 10 becomes 9, and 0 or a
  // negative number becomes 0.
  v8::ScriptOrigin origin(isolate, ToV8String(isolate, script_url),
                          start_line > 0 ? start_line - 1 : 0);
  v8::Local<v8::Script> script;
  if (!v8::Script::Compile(context, ToV8String(isolate, code), &origin)
           .ToLocal(&script)) {
    return v8::MaybeLocal<v8::Value>();
  }
  return script->Run(context);
}

V8ContextImpl::V8ContextImpl(v8::Isolate* isolate,
                             v8::Local<v8::Context> context) {
  // If attaching fails, handle_ and state_ stay empty and IsValid returns false from the start.
  if (!AttachToEngine())
    return;
  handle_.Reset(isolate, context);
  handle_.SetWeak();
  // A context without a record leaves state_ null, which also makes the wrapper invalid.
  if (ContextRecord* record = Engine::RecordOf(context))
    state_ = record->state;
}

V8ContextImpl::~V8ContextImpl() = default;

void V8ContextImpl::OnEngineStopped() {
  handle_.Reset();
  state_ = nullptr;
}

// Returns a Local, so the caller must have a HandleScope open. It does not look at state_, so a
// released context still comes back while its handle lives.
v8::Local<v8::Context> V8ContextImpl::Get() {
  v8::Isolate* isolate = Engine::GetIsolate();
  if (!isolate || handle_.IsEmpty())
    return v8::Local<v8::Context>();
  return handle_.Get(isolate);
}

bool V8ContextImpl::IsValid() {
  return state_ && state_->valid && !handle_.IsEmpty();
}

CefRefPtr<CefBrowser> V8ContextImpl::GetBrowser() {
  CefRefPtr<CefFrame> frame = GetFrame();
  return frame ? frame->GetBrowser() : nullptr;
}

// CEF finds the frame through Blink (GetWebFrame), which gives none while
// script is forbidden.
CefRefPtr<CefFrame> V8ContextImpl::GetFrame() {
  if (!IsValid() || IsScriptForbidden())
    return nullptr;
  v8::HandleScope handle_scope(Engine::GetIsolate());
  ContextRecord* record = Engine::RecordOf(Get());
  return record ? record->frame : nullptr;
}

CefRefPtr<CefV8Value> V8ContextImpl::GetGlobal() {
  if (!IsValid() || IsScriptForbidden())
    return nullptr;
  v8::HandleScope handle_scope(Engine::GetIsolate());
  v8::Local<v8::Context> context = Get();
  v8::Context::Scope context_scope(context);
  return V8ValueImpl::FromV8(context, context->Global());
}

bool V8ContextImpl::Enter() {
  if (!IsValid() || IsScriptForbidden())
    return false;
  v8::HandleScope handle_scope(Engine::GetIsolate());
  Get()->Enter();
  ++enter_count_;
  return true;
}

bool V8ContextImpl::Exit() {
  // Tests the handle and not IsValid, so a context released between Enter and Exit can still be
  // left. The count refuses an Exit that this wrapper did not enter.
  if (handle_.IsEmpty() || enter_count_ <= 0 || IsScriptForbidden())
    return false;
  v8::HandleScope handle_scope(Engine::GetIsolate());
  Get()->Exit();
  --enter_count_;
  return true;
}

bool V8ContextImpl::IsSame(CefRefPtr<CefV8Context> that) {
  V8ContextImpl* other = AsContextImpl(that);
  // Compares the contexts behind the handles, so two wrappers of one context are the same; an
  // invalid wrapper is not even the same as itself.
  return IsValid() && other && other->IsValid() && handle_ == other->handle_;
}

bool V8ContextImpl::Eval(const CefString& code,
                         const CefString& script_url,
                         int start_line,
                         CefRefPtr<CefV8Value>& retval,
                         CefRefPtr<CefV8Exception>& exception) {
  // Cleared before the checks, so a refused call leaves both null.
  retval = nullptr;
  exception = nullptr;
  if (!IsValid() || IsScriptForbidden() || code.empty())
    return false;
  v8::Isolate* isolate = Engine::GetIsolate();
  v8::HandleScope handle_scope(isolate);
  v8::Local<v8::Context> context = Get();
  v8::Context::Scope context_scope(context);
  v8::TryCatch try_catch(isolate);
  try_catch.SetVerbose(true);
  v8::MaybeLocal<v8::Value> result =
      CompileAndRun(context, code, script_url, start_line);
  if (try_catch.HasCaught()) {
    exception = MakeException(context, try_catch.Message());
    return false;
  }
  if (result.IsEmpty())
    return false;
  retval = V8ValueImpl::FromV8(context, result.ToLocalChecked());
  return true;
}

}  // namespace internal
}  // namespace cefsim
