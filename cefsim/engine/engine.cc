// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "cefsim/engine/engine.h"

#include <libplatform/libplatform.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "cefsim/common/utf.h"
#include "cefsim/engine/page_dom_exception.h"
#include "cefsim/engine/page_globals.h"
#include "cefsim/engine/rejected_promises.h"
#include "cefsim/engine/v8_context_impl.h"
#include "cefsim/engine/v8_exception_impl.h"
#include "cefsim/engine/v8_function.h"
#include "cefsim/engine/v8_platform.h"
#include "cefsim/engine/v8_strings.h"
#include "cefsim/engine/window_error_event.h"
#include "cefsim/renderer/extension_registry.h"
#include "cefsim/renderer/script_forbidden_scope.h"
#include "cefsim/renderer/security_origin.h"

namespace cefsim {
namespace internal {
namespace {

Engine* g_engine = nullptr;

// V8 is set up once per process and never torn down: it cannot be set up
// again after V8::Dispose, and a test binary runs many render processes.
void InitializeV8Once() {
  static bool initialized = [] {
    static std::unique_ptr<v8::Platform> platform =
        v8::platform::NewDefaultPlatform();
    v8::V8::InitializePlatform(platform.get());
    v8::V8::Initialize();
    return true;
  }();
  (void)initialized;
}

// The extension code V8 knows by name. v8::RegisterExtension lasts for the
// process; registering a name again replaces the code later contexts get.
std::map<std::string, std::string>& V8Extensions() {
  static auto* extensions = new std::map<std::string, std::string>();
  return *extensions;
}

// v8::Extension keeps pointers to its name and source: they live here.
// CEF's ExtensionWrapper::GetNativeFunctionTemplate (libcef/renderer/
// v8_impl.cc) answers each `native function f();` the code declares with a
// function that calls the extension's handler as f.
class ExtensionSource : public v8::Extension {
 public:
  ExtensionSource(std::unique_ptr<std::string> name,
                  std::unique_ptr<std::string> source)
      : v8::Extension(name->c_str(),
                      source->c_str(),
                      0,
                      nullptr,
                      static_cast<int>(source->size())),
        name_(std::move(name)),
        source_(std::move(source)) {}

  v8::Local<v8::FunctionTemplate> GetNativeFunctionTemplate(
      v8::Isolate* isolate,
      v8::Local<v8::String> function_name) override {
    // The handler of this process's registration: V8 keeps the extension
    // for the process, and each render process registers anew.
    CefRefPtr<CefV8Handler> handler;
    for (const cefsim::Extension& extension : RegisteredExtensions()) {
      if (ToUtf8(extension.name) == *name_)
        handler = extension.handler;
    }
    const CefString cef_name = FromV8String(isolate, function_name);
    if (!handler) {
      // CEF gives V8 no template then, and V8 dereferences it: the render
      // process ends either way, here with a word on why.
      std::fprintf(stderr,
                   "cefsim renderer: extension \"%s\" declares native "
                   "function %s but was registered without a handler\n",
                   name_->c_str(), ToUtf8(cef_name).c_str());
      std::abort();
    }
    return MakeNativeFunctionTemplate(isolate, cef_name, handler);
  }

 private:
  std::unique_ptr<std::string> name_;
  std::unique_ptr<std::string> source_;
};

// Exceptions reported while the window's error event runs: Blink fires no
// second event for them and puts them on the console after the first
// (ExecutionContext::DispatchErrorEvent's pending exceptions).
struct PendingReport {
  ScriptHost* host;
  CefRefPtr<CefV8Context> context;
  CefRefPtr<CefV8Exception> exception;
};
bool g_dispatching_error_event = false;
std::vector<PendingReport>& PendingReports() {
  static auto* reports = new std::vector<PendingReport>();
  return *reports;
}

// Every exception that a verbose TryCatch caught or that no script caught.
// Blink's message listener was added when the isolate was made, CEF's in
// OnWebKitInitialized, so V8 calls Blink's first: the page's error event
// and the console (V8Initializer's MessageHandlerInMainThread), then CEF's
// OnUncaughtException (MessageListenerCallbackImpl in libcef/renderer/
// v8_impl.cc).
void OnMessage(v8::Local<v8::Message> message, v8::Local<v8::Value> error) {
  v8::Isolate* isolate = Engine::GetIsolate();
  if (!isolate || !isolate->InContext())
    return;
  v8::HandleScope handle_scope(isolate);
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  ContextRecord* record = Engine::RecordOf(context);
  if (!record || !record->host)
    return;
  ScriptHost* host = record->host;
  CefRefPtr<CefV8Context> cef_context = new V8ContextImpl(isolate, context);
  CefRefPtr<CefV8Exception> exception = MakeException(context, message);
  if (g_dispatching_error_event) {
    PendingReports().push_back({host, cef_context, exception});
  } else {
    // While script is forbidden no listener can run (V8ScriptRunner::
    // CallFunction refuses), and nothing cancels the console report.
    bool canceled = false;
    if (!IsScriptForbidden()) {
      g_dispatching_error_event = true;
      canceled = FireErrorEvent(context, message, error);
      g_dispatching_error_event = false;
    }
    if (!canceled)
      host->OnConsoleError(cef_context, exception);
    std::vector<PendingReport> pending;
    pending.swap(PendingReports());
    for (const PendingReport& report : pending)
      report.host->OnConsoleError(report.context, report.exception);
  }
  host->OnUncaughtException(cef_context, exception,
                            MakeStackTrace(isolate, message));
}

// V8 asks this only for a global whose token differs from the caller's;
// Blink's security check (BindingSecurity) then allows same-origin-domain
// access, which document.domain alone makes and the stand-in lacks.
bool AllowCrossContextAccess(v8::Local<v8::Context> accessing_context,
                             v8::Local<v8::Object> accessed_object,
                             v8::Local<v8::Value> data) {
  return false;
}

// Blink's V8Initializer installs a failed-access-check callback that throws
// a SecurityError DOMException (BindingSecurity::FailedAccessCheckFor); V8
// alone would throw a TypeError.
void OnFailedAccessCheck(v8::Local<v8::Object> target,
                         v8::AccessType type,
                         v8::Local<v8::Value> data) {
  v8::Isolate* isolate = Engine::GetIsolate();
  if (!isolate || !isolate->InContext())
    return;
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  ContextRecord* record = Engine::RecordOf(context);
  std::string origin = "null";
  if (record && record->frame) {
    origin = SerializedOriginForUrl(ToUtf8(record->frame->GetURL()),
                                    FileAccessOf(record->frame));
  }
  // The message Blink gives script (SanitizedCrossDomainAccessErrorMessage).
  const std::string text = "Blocked a frame with origin \"" + origin +
                           "\" from accessing a cross-origin frame.";
  ThrowDOMException(isolate, "SecurityError", text);
}

}  // namespace

FileAccess FileAccessOf(Frame* frame) {
  return frame->web_preferences().allow_file_access_from_file_urls
             ? FileAccess::kAllowed
             : FileAccess::kBlocked;
}

bool EngineHandle::AttachToEngine() {
  Engine* engine = Engine::Get();
  if (!engine || attached_)
    return engine != nullptr;
  engine->Link(this);
  return true;
}

EngineHandle::~EngineHandle() {
  if (attached_)
    Engine::Get()->Unlink(this);
}

Engine* Engine::Get() {
  return g_engine;
}

v8::Isolate* Engine::GetIsolate() {
  return g_engine ? g_engine->isolate_ : nullptr;
}

Engine::Engine() {
  InitializeV8Once();
  allocator_ = v8::ArrayBuffer::Allocator::NewDefaultAllocator();
  v8::Isolate::CreateParams params;
  params.array_buffer_allocator = allocator_;
  isolate_ = v8::Isolate::New(params);
  isolate_->Enter();
  isolate_->AddMessageListener(OnMessage);
  isolate_->SetPromiseRejectCallback(OnPromiseReject);
  isolate_->SetFailedAccessCheckCallbackFunction(OnFailedAccessCheck);
}

Engine::~Engine() {
  {
    v8::HandleScope handle_scope(isolate_);
    while (handles_) {
      EngineHandle* handle = handles_;
      Unlink(handle);
      handle->OnEngineStopped();
    }
    for (auto& record : records_) {
      if (!record->context.IsEmpty()) {
        v8::Local<v8::Context> context = record->context.Get(isolate_);
        context->SetAlignedPointerInEmbedderData(kContextRecordSlot, nullptr);
      }
      record->state->valid = false;
      record->context.Reset();
    }
    records_.clear();
  }
  isolate_->Exit();
  isolate_->Dispose();
  delete allocator_;
}

void Engine::set_uncaught_exception_stack_size(int frames) {
  stack_size_ = frames > 0 ? frames : 0;
  isolate_->SetCaptureStackTraceForUncaughtExceptions(
      stack_size_ > 0, stack_size_, v8::StackTrace::kDetailed);
}

void Engine::RegisterExtensions() {
  for (const Extension& extension : RegisteredExtensions()) {
    std::string name = ToUtf8(extension.name);
    // Extension code is ASCII, as V8 reads it as Latin-1.
    std::string code = ToUtf8(extension.code);
    auto it = V8Extensions().find(name);
    if (it != V8Extensions().end() && it->second == code)
      continue;
    V8Extensions()[name] = code;
    v8::RegisterExtension(
        std::make_unique<ExtensionSource>(std::make_unique<std::string>(name),
                                          std::make_unique<std::string>(code)));
  }
}

v8::Local<v8::Context> Engine::NewContext(Frame* frame,
                                          ScriptHost* host,
                                          bool main_world) {
  v8::EscapableHandleScope handle_scope(isolate_);
  RegisterExtensions();
  std::vector<std::string> names;
  for (const Extension& extension : RegisteredExtensions())
    names.push_back(ToUtf8(extension.name));
  std::vector<const char*> name_pointers;
  for (const std::string& name : names)
    name_pointers.push_back(name.c_str());
  v8::ExtensionConfiguration configuration(
      static_cast<int>(name_pointers.size()), name_pointers.data());

  // The record is reachable before the extensions run, so that what they
  // throw reaches the frame like any other exception.
  auto record = std::make_unique<ContextRecord>();
  record->frame = frame;
  record->host = host;
  // An access check on the global, as Blink's Window has one: without it V8
  // refuses a cross-origin access with a TypeError and never asks the
  // failed-access-check callback.
  v8::Local<v8::Context> context = v8::Context::New(
      isolate_, &configuration,
      PageGlobalTemplate(isolate_, AllowCrossContextAccess));
  // Blink CHECKs the new context (LocalWindowProxy::CreateContext): an
  // extension that throws or does not parse ends the render process.
  if (context.IsEmpty()) {
    std::fprintf(stderr,
                 "cefsim renderer: Check failed: !context.IsEmpty(): a "
                 "registered extension failed to install\n");
    std::abort();
  }
  // Blink's token is the origin; a null one (an opaque origin, a blocked
  // file: origin), and an isolated world, keep V8's default, the context's
  // own global, which no other context has.
  const std::string token =
      main_world
          ? SecurityTokenForUrl(ToUtf8(frame->GetURL()), FileAccessOf(frame))
          : std::string();
  // V8 compares tokens by identity: internalized, equal texts are one string.
  if (!token.empty()) {
    context->SetSecurityToken(
        v8::String::NewFromUtf8(isolate_, token.c_str(),
                                v8::NewStringType::kInternalized)
            .ToLocalChecked());
  }
  context->SetAlignedPointerInEmbedderData(kContextRecordSlot, record.get());
  record->context.Reset(isolate_, context);
  records_.push_back(std::move(record));
  return handle_scope.Escape(context);
}

void Engine::Release(v8::Local<v8::Context> context) {
  ContextRecord* record = RecordOf(context);
  if (!record)
    return;
  record->frame = nullptr;
  record->host = nullptr;
  record->state->valid = false;
  for (EngineHandle* handle = handles_; handle; handle = handle->next_)
    handle->OnContextReleased(record->state.get());
  record->state = std::make_shared<ContextState>();
  record->context.SetWeak();
}

void Engine::CollectGarbage() {
  isolate_->ContextDisposedNotification();
  isolate_->LowMemoryNotification();
}

ContextRecord* Engine::RecordOf(v8::Local<v8::Context> context) {
  if (context.IsEmpty() || context->GetNumberOfEmbedderDataFields() <=
                               static_cast<uint32_t>(kContextRecordSlot)) {
    return nullptr;
  }
  return static_cast<ContextRecord*>(
      context->GetAlignedPointerFromEmbedderData(kContextRecordSlot));
}

std::shared_ptr<ContextState> Engine::CurrentState() {
  if (!isolate_->InContext())
    return nullptr;
  v8::HandleScope handle_scope(isolate_);
  ContextRecord* record = RecordOf(isolate_->GetCurrentContext());
  return record ? record->state : nullptr;
}

void Engine::Link(EngineHandle* handle) {
  handle->attached_ = true;
  handle->previous_ = nullptr;
  handle->next_ = handles_;
  if (handles_)
    handles_->previous_ = handle;
  handles_ = handle;
}

void Engine::Unlink(EngineHandle* handle) {
  if (handle->previous_)
    handle->previous_->next_ = handle->next_;
  else
    handles_ = handle->next_;
  if (handle->next_)
    handle->next_->previous_ = handle->previous_;
  handle->previous_ = handle->next_ = nullptr;
  handle->attached_ = false;
}

void StartScriptEngine() {
  if (g_engine) {
    std::fprintf(stderr, "cefsim: a second script engine was started\n");
    std::abort();
  }
  g_engine = new Engine();
}

void StopScriptEngine() {
  Engine* engine = g_engine;
  delete engine;
  g_engine = nullptr;
}

void SetUncaughtExceptionStackSize(int frames) {
  if (g_engine)
    g_engine->set_uncaught_exception_stack_size(frames);
}

}  // namespace internal

void InitializeV8() {
  internal::InitializeV8Once();
}

}  // namespace cefsim
