// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The names that Blink gives every window besides the language's own:
// timers and queueMicrotask (page_timers.cc), console (page_console.cc),
// location and name (page_location.cc), origin and isSecureContext
// (page_origin.cc), crypto (page_crypto.cc), performance
// (page_performance.cc), EventTarget and Event (page_event_target.h),
// AbortController and AbortSignal (page_abort.h), atob and btoa
// (page_base64.cc), structuredClone (page_structured_clone.cc), DOMException
// (page_dom_exception.cc), and window, self, frames, parent, top and length
// (page_frames.cc). No DOM: docs/page-authors.md lists what a page has.
#ifndef CEFSIM_ENGINE_PAGE_GLOBALS_H_
#define CEFSIM_ENGINE_PAGE_GLOBALS_H_

#include <v8.h>

#include <functional>
#include <string>

#include "cefsim/engine/engine.h"

namespace cefsim {
namespace internal {

// The template of every window's global object (Context::New takes it):
// indexed access to the child frames' windows, and |access_check| for
// access from other contexts. Made once per engine.
v8::Local<v8::ObjectTemplate> PageGlobalTemplate(
    v8::Isolate* isolate,
    v8::AccessCheckCallback access_check);

// Installs the names above in a new context whose record is set.
void InstallPageGlobals(v8::Local<v8::Context> context);

// The parts; each installs its names on the context's global.
void InstallDOMException(v8::Local<v8::Context> context);
void InstallTimers(v8::Local<v8::Context> context);
void InstallConsole(v8::Local<v8::Context> context);
void InstallLocation(v8::Local<v8::Context> context);
void InstallCrypto(v8::Local<v8::Context> context);
void InstallWindowNames(v8::Local<v8::Context> context);
void InstallOrigin(v8::Local<v8::Context> context);
void InstallPerformance(v8::Local<v8::Context> context);
void InstallBase64(v8::Local<v8::Context> context);
void InstallStructuredClone(v8::Local<v8::Context> context);
void InstallTextEncoding(v8::Local<v8::Context> context);

// The loop time (TaskLoop::Now) at which the context's document began:
// performance.now() and Event.timeStamp count from it.
double PageTimeOrigin(v8::Local<v8::Context> context);

// Whether the context's document is a secure context (page_origin.cc), for
// [SecureContext] members.
bool IsSecureContext(v8::Local<v8::Context> context);

// Templates made once per engine and kept while it runs (a template belongs
// to its isolate; making them for every context would cost each page).
// |key| is the address of something of the caller's own.
v8::Local<v8::FunctionTemplate> CachedFunctionTemplate(
    v8::Isolate* isolate,
    const void* key,
    const std::function<v8::Local<v8::FunctionTemplate>()>& make);
v8::Local<v8::ObjectTemplate> CachedObjectTemplate(
    v8::Isolate* isolate,
    const void* key,
    const std::function<v8::Local<v8::ObjectTemplate>()>& make);

// The record of the context that runs the current callback; null outside
// one the stand-in made, or for one that is released.
ContextRecord* CurrentPageRecord(v8::Isolate* isolate);

// Defines |name| on |target| as a method, as WebIDL operations are:
// writable, enumerable, configurable.
void DefineMethod(v8::Local<v8::Context> context,
                  v8::Local<v8::Object> target,
                  const char* name,
                  v8::Local<v8::FunctionTemplate> method);

// Throws the TypeError that Blink's bindings throw for a call that is short
// of arguments: "Failed to execute '<operation>' on '<interface>': ...",
// or "Failed to construct '<interface>': ..." for a null |operation|.
bool CheckArgumentCount(const v8::FunctionCallbackInfo<v8::Value>& info,
                        const char* interface_name,
                        const char* operation,
                        int required);
// Throws the TypeError of a constructor called without new, as Blink's
// bindings do; false then.
bool CheckConstructCall(const v8::FunctionCallbackInfo<v8::Value>& info,
                        const char* interface_name);

// Records: null-prototype objects without accessors, kept where page script
// cannot reach them (a private), so that reading them runs no script.
v8::Local<v8::Object> NewRecord(v8::Isolate* isolate);
v8::Local<v8::Value> RecordField(v8::Local<v8::Context> context,
                                 v8::Local<v8::Object> record,
                                 const char* name);
void SetRecordField(v8::Local<v8::Context> context,
                    v8::Local<v8::Object> record,
                    const char* name,
                    v8::Local<v8::Value> value);
// The record |object| keeps under |key|; empty when it has none.
v8::Local<v8::Object> PrivateRecord(v8::Local<v8::Context> context,
                                    v8::Local<v8::Value> object,
                                    v8::Local<v8::Private> key);

// A function named |name| that is no constructor, as the bindings make an
// attribute's getter and setter.
v8::Local<v8::Function> NewNamedFunction(v8::Local<v8::Context> context,
                                         v8::FunctionCallback callback,
                                         v8::Local<v8::Value> data,
                                         const char* name,
                                         int length);
// Defines |name| on the context's global as a [Replaceable] readonly
// attribute whose getter gives |value|: enumerable, configurable, and an
// assignment puts a plain value in its place.
void DefineReplaceableAttribute(v8::Local<v8::Context> context,
                                const char* name,
                                v8::Local<v8::Value> value);
// The same for a plain readonly attribute, without a setter.
void DefineReadonlyAttribute(v8::Local<v8::Context> context,
                             const char* name,
                             v8::Local<v8::Value> value);

// An interface's template as the bindings make one: its class name and
// length, a prototype property that is not writable, and an internal field
// in its instances, which makes them platform objects to V8's serializer
// (structuredClone). |constructor| may be null.
v8::Local<v8::FunctionTemplate> NewInterfaceTemplate(
    v8::Isolate* isolate,
    const char* name,
    v8::FunctionCallback constructor,
    int length);

// An interface prototype's Symbol.toStringTag: its name, read-only and
// not enumerable, as WebIDL puts it on every interface, so that
// Object.prototype.toString gives "[object <name>]".
void SetToStringTag(v8::Isolate* isolate,
                    v8::Local<v8::ObjectTemplate> prototype,
                    const char* name);

// The text of the bindings' TypeErrors (ExceptionMessages::FailedToExecute
// and FailedToConstruct): "Failed to execute '<operation>' on
// '<interface>': <detail>"; "Failed to construct '<interface>': <detail>"
// when |operation| is null.
std::string FailedToExecute(const char* interface_name,
                            const char* operation,
                            const std::string& detail);
void ThrowTypeError(v8::Isolate* isolate, const std::string& text);
// ExceptionMessages::ArgumentNotOfType: "parameter <index> is not of type
// '<type>'.", thrown as the bindings' TypeError.
void ThrowArgumentNotOfType(v8::Isolate* isolate,
                            const char* interface_name,
                            const char* operation,
                            int index,
                            const char* type);

}  // namespace internal
}  // namespace cefsim

#endif  // CEFSIM_ENGINE_PAGE_GLOBALS_H_
