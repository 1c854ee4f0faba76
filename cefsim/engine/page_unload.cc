// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// A document's last events, as Blink's Document::DispatchUnloadEvents fires
// them when its frame navigates, is removed or closes: pagehide, a
// PageTransitionEvent whose persisted is false (there is no back-forward
// cache here), then unload, each at the window with the context entered.
#include <string>

#include "cefsim/engine/engine.h"
#include "cefsim/engine/page_event_target.h"
#include "cefsim/engine/v8_context_impl.h"
#include "cefsim/engine/v8_strings.h"
#include "cefsim/renderer/script_engine.h"
#include "cefsim/renderer/script_forbidden_scope.h"

namespace cefsim {
namespace internal {
namespace {

// What Blink fires: pagehide a PageTransitionEvent that bubbles and can be
// cancelled, its persisted false; unload an Event that does neither. Both
// are trusted; their target, the document, is not there, so the window
// hears them.
void FireUnloadEvent(v8::Local<v8::Context> context, const char* name) {
  const bool page_transition = std::string(name) == "pagehide";
  v8::Local<v8::Object> event;
  if (!NewEvent(context, name, page_transition, page_transition)
           .ToLocal(&event)) {
    return;
  }
  if (page_transition) {
    event
        ->Set(context, ToV8String(context->GetIsolate(), "persisted"),
              v8::False(context->GetIsolate()))
        .Check();
  }
  DispatchWindowEvent(context, event);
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
    FireUnloadEvent(v8_context, name);
    // What the listeners queued runs before the document goes, as after
    // any callback Blink runs from an empty stack.
    isolate->PerformMicrotaskCheckpoint();
  }
}

}  // namespace internal
}  // namespace cefsim
