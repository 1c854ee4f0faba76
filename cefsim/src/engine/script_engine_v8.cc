// The render process's script contexts on V8: one per frame and document,
// each with the frame's window names (window, self, parent, top, frames)
// pointing at the globals of the frames around it.
#include "cefsim/src/common/utf.h"
#include "cefsim/src/engine/dom_exception.h"
#include "cefsim/src/engine/engine.h"
#include "cefsim/src/engine/v8_context_impl.h"
#include "cefsim/src/engine/v8_strings.h"
#include "cefsim/src/engine/window_error_event.h"
#include "cefsim/src/renderer/browser.h"
#include "cefsim/src/renderer/script_engine.h"
#include "cefsim/src/renderer/script_forbidden_scope.h"

namespace cefsim {
namespace internal {
namespace {

// The global of |frame|'s current document, or null.
v8::Local<v8::Value> GlobalOf(v8::Isolate* isolate, CefRefPtr<CefFrame> frame) {
  // A frame without a context and one whose context is no longer valid both give null, so window
  // accessors never hand out the global of a released document.
  V8ContextImpl* context =
      frame ? AsContextImpl(frame->GetV8Context()) : nullptr;
  if (!context || !context->IsValid())
    return v8::Null(isolate);
  return context->Get()->Global();
}

// The External carries the record that DefineWindowNames bound to the accessor, so the answer
// follows the window being read, even when script of another frame reads it. It is a bare pointer:
// the record has to stay alive as long as the accessors can be called.
ContextRecord* RecordOfHolder(const v8::PropertyCallbackInfo<v8::Value>& info) {
  return static_cast<ContextRecord*>(info.Data().As<v8::External>()->Value());
}

// What `parent` and `top` name: the frame itself where it has none.
CefRefPtr<CefFrame> ParentOf(CefRefPtr<CefFrame> frame) {
  CefRefPtr<CefFrame> parent = frame->GetParent();
  return parent ? parent : frame;
}

// With main holding A and A holding B, TopOf(B) steps to A, then to main, whose null parent ends
// the loop. A main frame returns itself.
CefRefPtr<CefFrame> TopOf(CefRefPtr<CefFrame> frame) {
  while (CefRefPtr<CefFrame> parent = frame->GetParent())
    frame = parent;
  return frame;
}

// A detached frame's window names no other.
template <CefRefPtr<CefFrame> (*Relative)(CefRefPtr<CefFrame>)>
void GetRelative(v8::Local<v8::Name>,
                 const v8::PropertyCallbackInfo<v8::Value>& info) {
  // Worked out at every read, so after a neighbouring frame navigates, the same property gives the
  // global of its new document.
  ContextRecord* record = RecordOfHolder(info);
  if (!record->frame) {
    info.GetReturnValue().SetNull();
    return;
  }
  info.GetReturnValue().Set(
      GlobalOf(info.GetIsolate(), Relative(record->frame)));
}

// The globals of the frame's children, in document order.
void GetFrames(v8::Local<v8::Name>,
               const v8::PropertyCallbackInfo<v8::Value>& info) {
  // Builds a new array at each read, so two reads of `frames` are different objects and an array
  // kept by script does not follow later changes.
  ContextRecord* record = RecordOfHolder(info);
  v8::Isolate* isolate = info.GetIsolate();
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  v8::Local<v8::Array> frames = v8::Array::New(isolate);
  CefRefPtr<CefBrowser> browser =
      record->frame ? record->frame->GetBrowser() : nullptr;
  if (browser) {
    std::vector<int64> identifiers;
    browser->GetFrameIdentifiers(identifiers);
    uint32_t index = 0;
    for (int64 identifier : identifiers) {
      CefRefPtr<CefFrame> frame = browser->GetFrame(identifier);
      CefRefPtr<CefFrame> parent = frame ? frame->GetParent() : nullptr;
      // Only direct children count. If main holds A and B, and A holds C, main gets A at 0 and B
      // at 1, while C is skipped because its parent is A. The index moves only when an entry is
      // stored, so the array has no holes; a child without a valid context still takes its place,
      // as null.
      if (!parent || parent->GetIdentifier() != record->frame->GetIdentifier())
        continue;
      frames->Set(context, index++, GlobalOf(isolate, frame)).Check();
    }
  }
  info.GetReturnValue().Set(frames);
}

// `window` and `self` are fixed values because a context's global stays the same, and script can
// neither overwrite nor delete them. The other three are accessors because the frames they name
// can change documents during this context's life.
void DefineWindowNames(v8::Local<v8::Context> context, ContextRecord* record) {
  v8::Isolate* isolate = context->GetIsolate();
  v8::Local<v8::Object> global = context->Global();
  const auto kFixed =
      static_cast<v8::PropertyAttribute>(v8::ReadOnly | v8::DontDelete);
  for (const char* name : {"window", "self"}) {
    global
        ->DefineOwnProperty(context, ToV8String(isolate, name), global, kFixed)
        .Check();
  }
  v8::Local<v8::External> data = v8::External::New(isolate, record);
  global
      ->SetAccessor(context, ToV8String(isolate, "parent"),
                    GetRelative<ParentOf>, nullptr, data)
      .Check();
  global
      ->SetAccessor(context, ToV8String(isolate, "top"), GetRelative<TopOf>,
                    nullptr, data)
      .Check();
  global
      ->SetAccessor(context, ToV8String(isolate, "frames"), GetFrames, nullptr,
                    data)
      .Check();
}

}  // namespace

// Returns null when there is no engine. The window names, event target and DOMException are all in
// place before the caller gets the handle, so a script run through it finds them.
CefRefPtr<CefV8Context> CreateScriptContext(Frame* frame,
                                            ScriptHost* host,
                                            bool main_world) {
  Engine* engine = Engine::Get();
  if (!engine)
    return nullptr;
  v8::Isolate* isolate = engine->isolate();
  v8::HandleScope handle_scope(isolate);
  v8::Local<v8::Context> context = engine->NewContext(frame, host, main_world);
  DefineWindowNames(context, Engine::RecordOf(context));
  InstallWindowEventTarget(context);
  InstallDomException(context);
  return new V8ContextImpl(isolate, context);
}

// Calls will_release exactly once on every path, even when there is no context or engine, so the
// caller can rely on it for its own cleanup.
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
      // The callback runs with the context entered, so it can still work with the document's
      // objects. The scope closes before engine->Release, so the context is not left entered while
      // it is being released.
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

// Failure shows in the result, not as a C++ or V8 exception: ok stays false and exception holds
// the text. The context is checked before the forbidden scope, so a dead context is reported as
// such even while scripts are forbidden.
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
  // Without the verbose flag a caught exception would stay silent. With it, V8 also tells its
  // message listeners, while the catch still keeps the exception from reaching the caller.
  try_catch.SetVerbose(true);
  v8::MaybeLocal<v8::Value> value =
      CompileAndRun(v8_context, code, script_url, start_line);
  if (try_catch.HasCaught()) {
    // V8 can catch something without a message, such as a terminated execution, hence the fixed
    // text.
    v8::Local<v8::Message> message = try_catch.Message();
    result.exception = message.IsEmpty()
                           ? "Uncaught exception"
                           : ToUtf8(FromV8String(isolate, message->Get()));
    return result;
  }
  result.ok = !value.IsEmpty();
  // Converted only after the HasCaught check, so a throw during the conversion cannot turn a
  // script that succeeded into a failed one. The try_catch is still open and contains it.
  if (result.ok && want_value)
    result.value = ToUtf8(ToCefString(v8_context, value.ToLocalChecked()));
  return result;
}

}  // namespace internal
}  // namespace cefsim
