// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// A document's last events, as Blink's Document::DispatchUnloadEvents fires
// them when its frame navigates, is removed or closes: pagehide, a
// PageTransitionEvent whose persisted is false (there is no back-forward
// cache here), then unload, each at the window with the context entered.
#include <string>

#include "cefsim/engine/engine.h"
#include "cefsim/engine/v8_context_impl.h"
#include "cefsim/engine/v8_strings.h"
#include "cefsim/engine/window_error_event.h"
#include "cefsim/renderer/script_engine.h"
#include "cefsim/renderer/script_forbidden_scope.h"

namespace cefsim {
namespace internal {
namespace {

// The one place the window's listeners are reached from here.
void DispatchToWindow(v8::Local<v8::Context> context,
                      v8::Local<v8::String> type,
                      v8::Local<v8::Object> event) {
  FireWindowEvent(context, type, event);
}

// What Blink's Event gives a listener that these events use: PageTransition
// Event bubbles and can be cancelled, unload's Event neither; both are
// trusted. Their target, the document, is not there.
v8::Local<v8::Object> NewEvent(v8::Local<v8::Context> context,
                               v8::Local<v8::String> type,
                               bool page_transition) {
  v8::Isolate* isolate = context->GetIsolate();
  v8::Local<v8::Object> event = v8::Object::New(isolate);
  const struct {
    const char* name;
    v8::Local<v8::Value> value;
  } kFields[] = {
      {"type", type},
      {"bubbles", v8::Boolean::New(isolate, page_transition)},
      {"cancelable", v8::Boolean::New(isolate, page_transition)},
      {"isTrusted", v8::True(isolate)},
      {"currentTarget", context->Global()},
  };
  for (const auto& field : kFields)
    event->Set(context, ToV8String(isolate, field.name), field.value).Check();
  if (page_transition) {
    event->Set(context, ToV8String(isolate, "persisted"), v8::False(isolate))
        .Check();
  }
  return event;
}

}  // namespace

void DispatchUnloadEvents(CefRefPtr<CefV8Context> context) {
  V8ContextImpl* impl = AsContextImpl(context);
  Engine* engine = Engine::Get();
  if (!impl || !impl->IsValid() || !engine || IsScriptForbidden())
    return;
  v8::Isolate* isolate = engine->isolate();
  v8::HandleScope handle_scope(isolate);
  v8::Local<v8::Context> v8_context = impl->Get();
  if (v8_context.IsEmpty())
    return;
  v8::Context::Scope context_scope(v8_context);
  for (const char* name : {"pagehide", "unload"}) {
    v8::Local<v8::String> type = ToV8String(isolate, name);
    DispatchToWindow(
        v8_context, type,
        NewEvent(v8_context, type, std::string(name) == "pagehide"));
    // What the listeners queued runs before the document goes, as after
    // any callback Blink runs from an empty stack.
    isolate->PerformMicrotaskCheckpoint();
  }
}

}  // namespace internal
}  // namespace cefsim
