// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The window's error event, as Blink fires it for every reported exception
// (V8Initializer's MessageHandlerInMainThread, then
// ExecutionContext::DispatchErrorEvent): the listeners that
// window.addEventListener added and the onerror handler, in the order they
// were added. The window is a small EventTarget here: listeners of any type
// are kept; "error", "pagehide" and "unload" are fired.
#ifndef CEFSIM_SRC_ENGINE_WINDOW_ERROR_EVENT_H_
#define CEFSIM_SRC_ENGINE_WINDOW_ERROR_EVENT_H_

#include <v8.h>

namespace cefsim {
namespace internal {

// addEventListener, removeEventListener and onerror on the context's global.
void InstallWindowEventTarget(v8::Local<v8::Context> context);

// Fires an ErrorEvent for |message| at the context's window, with |context|
// entered. True when a listener cancelled it (preventDefault, or onerror
// returning true): Blink then leaves the error off the console.
bool FireErrorEvent(v8::Local<v8::Context> context,
                    v8::Local<v8::Message> message,
                    v8::Local<v8::Value> error);

// Calls the listeners of |type| that addEventListener added to the
// context's window with |event|, in the order they were added; the onerror
// handler too for "error". The context is entered.
void FireWindowEvent(v8::Local<v8::Context> context,
                     v8::Local<v8::String> type,
                     v8::Local<v8::Object> event);

}  // namespace internal
}  // namespace cefsim

#endif  // CEFSIM_SRC_ENGINE_WINDOW_ERROR_EVENT_H_
