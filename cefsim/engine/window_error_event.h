// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The window's error event, as Blink fires it for every reported exception
// (V8Initializer's MessageHandlerInMainThread, then
// ExecutionContext::DispatchErrorEvent): an ErrorEvent dispatched at the
// window (page_event_target.h), which the onerror handler hears with the
// listeners, in the order they were added.
#ifndef CEFSIM_SRC_ENGINE_WINDOW_ERROR_EVENT_H_
#define CEFSIM_SRC_ENGINE_WINDOW_ERROR_EVENT_H_

#include <v8.h>

namespace cefsim {
namespace internal {

// onerror on the context's global; EventTarget's methods come from
// InstallPageGlobals.
void InstallOnError(v8::Local<v8::Context> context);

// Fires an ErrorEvent for |message| at the context's window, with |context|
// entered. True when a listener cancelled it (preventDefault, or onerror
// returning true): Blink then leaves the error off the console.
bool FireErrorEvent(v8::Local<v8::Context> context,
                    v8::Local<v8::Message> message,
                    v8::Local<v8::Value> error);

}  // namespace internal
}  // namespace cefsim

#endif  // CEFSIM_SRC_ENGINE_WINDOW_ERROR_EVENT_H_
