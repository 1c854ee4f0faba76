#include "cefsim/engine/engine.h"

#include <libplatform/libplatform.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "cefsim/common/utf.h"
#include "cefsim/engine/page_globals.h"
#include "cefsim/engine/v8_context_impl.h"
#include "cefsim/engine/v8_exception_impl.h"
#include "cefsim/engine/v8_platform.h"
#include "cefsim/engine/v8_strings.h"
#include "cefsim/renderer/extension_registry.h"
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

 private:
  std::unique_ptr<std::string> name_;
  std::unique_ptr<std::string> source_;
};

// Set while a window's onerror runs: Blink reports an error thrown there to
// the console only, without a second error event.
bool g_dispatching_error_event = false;

// Blink turns each reported exception into an error event at the window
// (V8Initializer's MessageHandlerInMainThread, then
// ExecutionContext::DispatchErrorEvent), synchronously: the page's onerror
// runs in the middle of whatever CEF call caught the exception.
void DispatchErrorEvent(v8::Local<v8::Context> context,
                        v8::Local<v8::Message> message,
                        v8::Local<v8::Value> error) {
  if (g_dispatching_error_event)
    return;
  v8::Isolate* isolate = context->GetIsolate();
  v8::TryCatch try_catch(isolate);
  v8::Local<v8::Value> handler;
  if (!context->Global()
           ->Get(context, ToV8String(isolate, "onerror"))
           .ToLocal(&handler) ||
      !handler->IsFunction()) {
    return;
  }
  v8::Local<v8::Value> argv[] = {
      message->Get(),
      message->GetScriptResourceName(),
      v8::Integer::New(isolate, message->GetLineNumber(context).FromMaybe(0)),
      v8::Integer::New(isolate,
                       message->GetStartColumn(context).FromMaybe(0) + 1),
      error.IsEmpty() ? v8::Local<v8::Value>(v8::Undefined(isolate)) : error,
  };
  g_dispatching_error_event = true;
  // What onerror returns is not modelled (true would cancel Blink's console
  // report); the report to the host stands either way.
  v8::MaybeLocal<v8::Value> result =
      handler.As<v8::Function>()->Call(context, context->Global(), 5, argv);
  static_cast<void>(result);
  g_dispatching_error_event = false;
}

// Every exception that a verbose TryCatch caught or that no script caught.
void OnMessage(v8::Local<v8::Message> message, v8::Local<v8::Value> error) {
  v8::Isolate* isolate = Engine::GetIsolate();
  if (!isolate || !isolate->InContext())
    return;
  v8::HandleScope handle_scope(isolate);
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  ContextRecord* record = Engine::RecordOf(context);
  if (!record || !record->host)
    return;
  CefRefPtr<CefV8Context> cef_context = new V8ContextImpl(isolate, context);
  record->host->OnUncaughtException(cef_context,
                                    MakeException(context, message),
                                    MakeStackTrace(isolate, message));
  DispatchErrorEvent(context, message, error);
}

}  // namespace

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
  v8::Local<v8::Context> context =
      v8::Context::New(isolate_, &configuration, PageGlobalTemplate(isolate_));
  // Blink CHECKs the new context (LocalWindowProxy::CreateContext): an
  // extension that throws or does not parse ends the render process.
  if (context.IsEmpty()) {
    std::fprintf(stderr,
                 "cefsim renderer: Check failed: !context.IsEmpty(): a "
                 "registered extension failed to install\n");
    std::abort();
  }
  // Blink's token is the origin; an opaque origin, and an isolated world,
  // keep V8's default, the context's own global, which no other context has.
  const std::string token =
      main_world ? SecurityTokenForUrl(ToUtf8(frame->GetURL())) : std::string();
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
