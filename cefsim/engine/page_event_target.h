// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// EventTarget and Event as Blink has them (core/dom/events/event_target.cc,
// event.cc, event_dispatcher.cc for a target without a parent): listeners
// by (type, callback, capture) with once, passive and signal, event handler
// attributes in the list where they were first set, and the window an
// EventTarget through EventTarget.prototype. Other parts of the stand-in
// fire their events with NewEvent and DispatchWindowEvent.
#ifndef CEFSIM_ENGINE_PAGE_EVENT_TARGET_H_
#define CEFSIM_ENGINE_PAGE_EVENT_TARGET_H_

#include <v8.h>

#include <string>

namespace cefsim {
namespace internal {

// The Event interface's template, for interfaces that inherit from it.
v8::Local<v8::FunctionTemplate> EventTemplate(v8::Isolate* isolate);
// The EventTarget interface's template, likewise.
v8::Local<v8::FunctionTemplate> EventTargetTemplate(v8::Isolate* isolate);

// Sets up |event| (an instance of EventTemplate or one inheriting from it)
// as Event's constructor does; |trusted| for the events the browser fires.
void InitEvent(v8::Local<v8::Context> context,
               v8::Local<v8::Object> event,
               v8::Local<v8::String> type,
               bool bubbles,
               bool cancelable,
               bool trusted);

// A trusted Event of |context|, as the browser fires one; empty if it could
// not be made.
v8::MaybeLocal<v8::Object> NewEvent(v8::Local<v8::Context> context,
                                    const std::string& type,
                                    bool bubbles,
                                    bool cancelable);

// Dispatches |event| at |target| with |context| entered: its listeners of
// the event's type, capturing ones first. What a listener throws is
// reported as any uncaught error. False when the event was cancelled.
// An event already being dispatched is not dispatched again (false).
bool DispatchEvent(v8::Local<v8::Context> context,
                   v8::Local<v8::Object> target,
                   v8::Local<v8::Object> event);
// The same at the context's window.
bool DispatchWindowEvent(v8::Local<v8::Context> context,
                         v8::Local<v8::Object> event);

// Event handler attributes (onerror, onabort): the handler of |type| on
// |target|, or null; setting an object makes it the handler, keeping the
// place of the one before, anything else removes it
// ([LegacyTreatNonObjectAsNull]).
v8::Local<v8::Value> GetEventHandler(v8::Local<v8::Context> context,
                                     v8::Local<v8::Object> target,
                                     const char* type);
void SetEventHandler(v8::Local<v8::Context> context,
                     v8::Local<v8::Object> target,
                     const char* type,
                     v8::Local<v8::Value> handler);

// Gives |object| a list of listeners: EventTarget's methods take it as
// their receiver.
void MakeEventTarget(v8::Local<v8::Context> context,
                     v8::Local<v8::Object> object);

// An error event's handler on a window is called with (message, source,
// lineno, colno, error), and true cancels it (OnErrorEventHandler):
// |arguments| are those five, kept with the event.
void SetErrorHandlerArguments(v8::Local<v8::Context> context,
                              v8::Local<v8::Object> event,
                              v8::Local<v8::Array> arguments);

// EventTarget and Event on the context's global, and EventTarget.prototype
// in the window's prototype chain.
void InstallEventTarget(v8::Local<v8::Context> context);

}  // namespace internal
}  // namespace cefsim

#endif  // CEFSIM_ENGINE_PAGE_EVENT_TARGET_H_
