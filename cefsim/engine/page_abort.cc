// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "cefsim/engine/page_abort.h"

#include <cmath>
#include <string>

#include "cefsim/engine/page_dom_exception.h"
#include "cefsim/engine/page_event_target.h"
#include "cefsim/engine/page_globals.h"
#include "cefsim/engine/v8_strings.h"

namespace cefsim {
namespace internal {
namespace {

// A signal's state: {aborted, reason, algorithms}, a null-prototype record.
v8::Local<v8::Private> SignalKey(v8::Isolate* isolate) {
  // ForApi looks the symbol up by name in an isolate-wide registry, so repeated calls give the
  // same key and nothing has to be cached here. Page script cannot reach a private symbol, so it
  // can neither read nor forge a signal's state.
  return v8::Private::ForApi(isolate,
                             ToV8String(isolate, "cefsim::abort-signal"));
}

// The slot on a controller that holds its signal: ConstructController writes it once,
// ControllerSignal reads it.
v8::Local<v8::Private> ControllerKey(v8::Isolate* isolate) {
  return v8::Private::ForApi(isolate,
                             ToV8String(isolate, "cefsim::abort-controller"));
}

// The stand-in's own setTimeout, kept for AbortSignal.timeout whatever the
// page does to the global's.
v8::Local<v8::Private> SetTimeoutKey(v8::Isolate* isolate) {
  // The slot is on the global object, so each context keeps its own function.
  return v8::Private::ForApi(isolate,
                             ToV8String(isolate, "cefsim::abort-setTimeout"));
}

// Callers take an empty result to mean that the value is not a signal; this is the brand test for
// the whole interface.
v8::Local<v8::Object> SignalRecord(v8::Local<v8::Context> context,
                                   v8::Local<v8::Value> signal) {
  return PrivateRecord(context, signal, SignalKey(context->GetIsolate()));
}

// Only the addresses matter: CachedFunctionTemplate gets them to tell the two templates apart, and
// nothing here reads or writes the values.
int g_signal_key;
int g_controller_key;

// Declared early because of a cycle: NewSignal needs the template, and the template's static
// functions call NewSignal.
v8::Local<v8::FunctionTemplate> SignalTemplate(v8::Isolate* isolate);

// Builds a signal from the instance template, which does not run the constructor callback; calling
// the constructor would end in IllegalConstructor. An empty result means a step failed, and
// callers then return without setting a value.
v8::MaybeLocal<v8::Object> NewSignal(v8::Local<v8::Context> context) {
  v8::Isolate* isolate = context->GetIsolate();
  v8::Local<v8::Function> constructor;
  v8::Local<v8::Object> signal;
  if (!SignalTemplate(isolate)->GetFunction(context).ToLocal(&constructor) ||
      !SignalTemplate(isolate)
           ->InstanceTemplate()
           ->NewInstance(context)
           .ToLocal(&signal)) {
    return v8::MaybeLocal<v8::Object>();
  }
  MakeEventTarget(context, signal);
  // A new signal starts as not aborted, with an undefined reason and an empty list. SignalAbort
  // and AddAbortAlgorithm cast the list to an array unchecked, so the field must hold one at all
  // times.
  v8::Local<v8::Object> record = NewRecord(isolate);
  SetRecordField(context, record, "aborted", v8::False(isolate));
  SetRecordField(context, record, "reason", v8::Undefined(isolate));
  SetRecordField(context, record, "algorithms", v8::Array::New(isolate));
  // From here on SignalRecord recognizes the object as a signal, so the record is attached only
  // when all three fields are set.
  signal->SetPrivate(context, SignalKey(isolate), record).Check();
  return signal;
}

// AbortSignal::SignalAbort: the reason (an AbortError when none is given),
// the algorithms, then a trusted 'abort' event. Nothing the second time.
void SignalAbort(v8::Local<v8::Context> context,
                 v8::Local<v8::Object> signal,
                 v8::Local<v8::Value> reason) {
  v8::Isolate* isolate = context->GetIsolate();
  v8::Local<v8::Object> record = SignalRecord(context, signal);
  // The first abort wins: after abort(1), a call of abort(2) returns here and the reason stays 1.
  if (record.IsEmpty() || RecordField(context, record, "aborted")->IsTrue())
    return;
  // Only undefined counts as no reason, so abort(null) keeps null. Should the exception object not
  // be made, the reason stays undefined and the abort goes on.
  if (reason->IsUndefined()) {
    v8::Local<v8::Object> error;
    if (NewDOMException(context, "AbortError",
                        "signal is aborted without reason")
            .ToLocal(&error)) {
      reason = error;
    }
  }
  // The state changes before any callback runs. An algorithm or listener that reads the signal
  // sees it aborted, and one that aborts it again returns at the check above.
  SetRecordField(context, record, "aborted", v8::True(isolate));
  SetRecordField(context, record, "reason", reason);
  v8::Local<v8::Array> algorithms =
      RecordField(context, record, "algorithms").As<v8::Array>();
  // The record gets a fresh list while the loop walks the old one, so each algorithm is called at
  // most once and the signal no longer keeps the functions alive. AddAbortAlgorithm refuses an
  // aborted signal, so the old list does not grow during the loop.
  SetRecordField(context, record, "algorithms", v8::Array::New(isolate));
  for (uint32_t i = 0; i < algorithms->Length(); ++i) {
    v8::Local<v8::Value> algorithm =
        algorithms->Get(context, i).ToLocalChecked();
    // The result is dropped on purpose: the loop goes on to the next algorithm whatever this call
    // returned.
    v8::MaybeLocal<v8::Value> ignored = algorithm.As<v8::Function>()->Call(
        context, v8::Undefined(isolate), 0, nullptr);
    static_cast<void>(ignored);
  }
  // Listeners come after the algorithms. If the event cannot be made, the signal is still aborted.
  v8::Local<v8::Object> event;
  if (NewEvent(context, "abort", false, false).ToLocal(&event))
    DispatchEvent(context, signal, event);
}

// The constructor callback of AbortSignal: script gets its signals from a controller or from the
// static functions instead.
void IllegalConstructor(const v8::FunctionCallbackInfo<v8::Value>& info) {
  ThrowTypeError(info.GetIsolate(), "Illegal constructor");
}

// The signature on the prototype's functions already turns away receivers of another type; callers
// still check for an empty record before they read a field.
v8::Local<v8::Object> ThisSignal(
    const v8::FunctionCallbackInfo<v8::Value>& info) {
  return SignalRecord(info.GetIsolate()->GetCurrentContext(), info.This());
}

void GetAborted(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Local<v8::Object> record = ThisSignal(info);
  if (!record.IsEmpty()) {
    info.GetReturnValue().Set(
        RecordField(info.GetIsolate()->GetCurrentContext(), record, "aborted"));
  }
}

// Returns the stored value itself, so script sees the same object on every read, and undefined
// until the signal is aborted.
void GetReason(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Local<v8::Object> record = ThisSignal(info);
  if (!record.IsEmpty()) {
    info.GetReturnValue().Set(
        RecordField(info.GetIsolate()->GetCurrentContext(), record, "reason"));
  }
}

// Throws the stored reason as it is, not a new error: after abort(5) this throws the number 5.
void ThrowIfAborted(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Local<v8::Object> record = ThisSignal(info);
  v8::Local<v8::Context> context = info.GetIsolate()->GetCurrentContext();
  if (!record.IsEmpty() && RecordField(context, record, "aborted")->IsTrue())
    info.GetIsolate()->ThrowException(RecordField(context, record, "reason"));
}

// The handler is kept by the event target code under the type name, not in the signal's record.
// The name must match the type of the event that SignalAbort dispatches.
void GetOnAbort(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Local<v8::Context> context = info.GetIsolate()->GetCurrentContext();
  info.GetReturnValue().Set(GetEventHandler(context, info.This(), "abort"));
}

void SetOnAbort(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Local<v8::Context> context = info.GetIsolate()->GetCurrentContext();
  SetEventHandler(context, info.This(), "abort", info[0]);
}

// AbortSignal.abort(reason): a signal aborted already.
void StaticAbort(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Local<v8::Context> context = info.GetIsolate()->GetCurrentContext();
  v8::Local<v8::Object> signal;
  if (!NewSignal(context).ToLocal(&signal))
    return;
  // A missing argument reads as undefined, which makes SignalAbort supply the AbortError.
  SignalAbort(context, signal, info[0]);
  info.GetReturnValue().Set(signal);
}

// The timer's callback; |data| is the signal.
void TimedOut(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  v8::Local<v8::Object> error;
  if (!NewDOMException(context, "TimeoutError", "signal timed out")
           .ToLocal(&error)) {
    return;
  }
  // The signal arrives as the function's data, set in StaticTimeout.
  SignalAbort(context, info.Data().As<v8::Object>(), error);
}

// AbortSignal.timeout(milliseconds): [EnforceRange] unsigned long long,
// aborted by a task of the document's, so it never fires once the
// document is gone.
void StaticTimeout(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  if (!CheckArgumentCount(info, "AbortSignal", "timeout", 1))
    return;
  double ms = 0;
  // The conversion can run the page's valueOf and can throw, as it does for a symbol. The
  // exception is then already pending, so returning is enough.
  if (!info[0]->NumberValue(context).To(&ms))
    return;
  // Blink's EnforceRange words NaN and the infinities so.
  if (!std::isfinite(ms)) {
    // Infinity gives "Value is infinite and not of type 'unsigned long long'."; NaN gives the same
    // text without "infinite and".
    ThrowTypeError(isolate,
                   FailedToExecute("AbortSignal", "timeout",
                                   std::string("Value is ") +
                                       (std::isinf(ms) ? "infinite and " : "") +
                                       "not of type 'unsigned long long'."));
    return;
  }
  // The fraction goes before the range check, so -0.5 becomes -0 and passes, while -1.5 becomes -1
  // and is refused.
  ms = std::trunc(ms);
  // The upper bound is 2^53 - 1, the largest integer up to which a double holds every integer
  // exactly.
  if (ms < 0 || ms > 9007199254740991.0) {
    ThrowTypeError(isolate,
                   FailedToExecute("AbortSignal", "timeout",
                                   "Value is outside the 'unsigned long long' "
                                   "value range."));
    return;
  }
  v8::Local<v8::Object> signal;
  if (!NewSignal(context).ToLocal(&signal))
    return;
  v8::Local<v8::Value> set_timeout;
  // InstallAbort stores whatever the global had, so the value may not be a function. The signal is
  // then returned without a timer.
  if (context->Global()
          ->GetPrivate(context, SetTimeoutKey(isolate))
          .ToLocal(&set_timeout) &&
      set_timeout->IsFunction()) {
    // The callback holds the signal as its data, so the signal lives as long as the pending timer
    // holds the callback, even if the page drops its own reference.
    v8::Local<v8::Value> argv[] = {
        v8::Function::New(context, TimedOut, signal, 0,
                          v8::ConstructorBehavior::kThrow)
            .ToLocalChecked(),
        v8::Number::New(isolate, ms)};
    // An empty result means the call threw; the exception goes to the script in place of a signal.
    if (set_timeout.As<v8::Function>()
            ->Call(context, context->Global(), 2, argv)
            .IsEmpty()) {
      return;
    }
  }
  info.GetReturnValue().Set(signal);
}

// The lambda builds the template; CachedFunctionTemplate keeps it under the key for later calls.
// Contexts of the isolate share the template, and each gets its own constructor function from
// GetFunction.
v8::Local<v8::FunctionTemplate> SignalTemplate(v8::Isolate* isolate) {
  return CachedFunctionTemplate(isolate, &g_signal_key, [isolate] {
    v8::Local<v8::FunctionTemplate> signal =
        NewInterfaceTemplate(isolate, "AbortSignal", IllegalConstructor, 0);
    // Puts EventTarget.prototype behind AbortSignal.prototype and lets signals pass as receivers
    // of EventTarget's own functions.
    signal->Inherit(EventTargetTemplate(isolate));
    // V8 checks the receiver against this before the callback runs and throws a TypeError for an
    // object not made from the template.
    v8::Local<v8::Signature> signature = v8::Signature::New(isolate, signal);
    // Statics pass an empty signature, so they also work when detached from AbortSignal. With
    // kThrow, calling any of these functions with new throws.
    const auto function = [&](v8::FunctionCallback call, int length,
                              v8::Local<v8::Signature> receiver) {
      return v8::FunctionTemplate::New(isolate, call, v8::Local<v8::Value>(),
                                       receiver, length,
                                       v8::ConstructorBehavior::kThrow);
    };
    signal->Set(ToV8String(isolate, "abort"),
                function(StaticAbort, 0, v8::Local<v8::Signature>()));
    signal->Set(ToV8String(isolate, "timeout"),
                function(StaticTimeout, 1, v8::Local<v8::Signature>()));
    v8::Local<v8::ObjectTemplate> prototype = signal->PrototypeTemplate();
    // Without a setter, an assignment from script is ignored in sloppy mode and throws in strict
    // mode.
    prototype->SetAccessorProperty(ToV8String(isolate, "aborted"),
                                   function(GetAborted, 0, signature));
    prototype->SetAccessorProperty(ToV8String(isolate, "reason"),
                                   function(GetReason, 0, signature));
    prototype->Set(ToV8String(isolate, "throwIfAborted"),
                   function(ThrowIfAborted, 0, signature));
    prototype->SetAccessorProperty(ToV8String(isolate, "onabort"),
                                   function(GetOnAbort, 0, signature),
                                   function(SetOnAbort, 1, signature));
    SetToStringTag(isolate, prototype, "AbortSignal");
    return signal;
  });
}

void ConstructController(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  if (!CheckConstructCall(info, "AbortController"))
    return;
  v8::Local<v8::Object> signal;
  if (!NewSignal(context).ToLocal(&signal))
    return;
  // The signal is made once, with the controller, so each read of controller.signal gives the same
  // object.
  info.This()->SetPrivate(context, ControllerKey(isolate), signal).Check();
}

bool ControllerSignal(const v8::FunctionCallbackInfo<v8::Value>& info,
                      v8::Local<v8::Object>* signal) {
  v8::Isolate* isolate = info.GetIsolate();
  v8::Local<v8::Value> value;
  // A missing private reads as undefined rather than failing, hence the object check as well.
  if (!info.This()
           ->GetPrivate(isolate->GetCurrentContext(), ControllerKey(isolate))
           .ToLocal(&value) ||
      !value->IsObject()) {
    return false;
  }
  *signal = value.As<v8::Object>();
  return true;
}

void GetSignal(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Local<v8::Object> signal;
  if (ControllerSignal(info, &signal))
    info.GetReturnValue().Set(signal);
}

// Forwards to the signal, where the rules on a missing reason and a second abort are kept.
void ControllerAbort(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Local<v8::Object> signal;
  if (ControllerSignal(info, &signal))
    SignalAbort(info.GetIsolate()->GetCurrentContext(), signal, info[0]);
}

// Unlike the signal's template this one inherits from nothing: a controller takes no listeners,
// its signal does.
v8::Local<v8::FunctionTemplate> ControllerTemplate(v8::Isolate* isolate) {
  return CachedFunctionTemplate(isolate, &g_controller_key, [isolate] {
    v8::Local<v8::FunctionTemplate> controller = NewInterfaceTemplate(
        isolate, "AbortController", ConstructController, 0);
    v8::Local<v8::Signature> signature =
        v8::Signature::New(isolate, controller);
    v8::Local<v8::ObjectTemplate> prototype = controller->PrototypeTemplate();
    prototype->SetAccessorProperty(
        ToV8String(isolate, "signal"),
        v8::FunctionTemplate::New(isolate, GetSignal, v8::Local<v8::Value>(),
                                  signature, 0,
                                  v8::ConstructorBehavior::kThrow));
    prototype->Set(ToV8String(isolate, "abort"),
                   v8::FunctionTemplate::New(
                       isolate, ControllerAbort, v8::Local<v8::Value>(),
                       signature, 0, v8::ConstructorBehavior::kThrow));
    SetToStringTag(isolate, prototype, "AbortController");
    return controller;
  });
}

}  // namespace

// Goes by the private record, not the prototype, so Object.create(AbortSignal.prototype) is not
// taken for a signal.
bool IsAbortSignal(v8::Local<v8::Context> context, v8::Local<v8::Value> value) {
  return !SignalRecord(context, value).IsEmpty();
}

// Also false for a value that is no signal; use IsAbortSignal to tell the two cases apart.
bool IsAbortSignalAborted(v8::Local<v8::Context> context,
                          v8::Local<v8::Value> signal) {
  v8::Local<v8::Object> record = SignalRecord(context, signal);
  return !record.IsEmpty() && RecordField(context, record, "aborted")->IsTrue();
}

// On a signal already aborted the algorithm is neither kept nor called, so a caller must ask
// IsAbortSignalAborted first and handle that case itself.
void AddAbortAlgorithm(v8::Local<v8::Context> context,
                       v8::Local<v8::Object> signal,
                       v8::Local<v8::Function> algorithm) {
  v8::Local<v8::Object> record = SignalRecord(context, signal);
  if (record.IsEmpty() || RecordField(context, record, "aborted")->IsTrue())
    return;
  v8::Local<v8::Array> algorithms =
      RecordField(context, record, "algorithms").As<v8::Array>();
  // Appends at the end, so algorithms run in the order they were added; one added twice runs
  // twice.
  algorithms->Set(context, algorithms->Length(), algorithm).Check();
}

// Has to run after setTimeout is on the global and before any page script, or the private copy
// would be missing or would be the page's replacement.
void InstallAbort(v8::Local<v8::Context> context) {
  v8::Isolate* isolate = context->GetIsolate();
  v8::Local<v8::Object> global = context->Global();
  v8::Local<v8::Value> set_timeout;
  if (global->Get(context, ToV8String(isolate, "setTimeout"))
          .ToLocal(&set_timeout)) {
    global->SetPrivate(context, SetTimeoutKey(isolate), set_timeout).Check();
  }
  const struct {
    const char* name;
    v8::Local<v8::FunctionTemplate> interface_template;
  } kInterfaces[] = {
      {"AbortController", ControllerTemplate(isolate)},
      {"AbortSignal", SignalTemplate(isolate)},
  };
  for (const auto& entry : kInterfaces) {
    v8::Local<v8::Function> constructor;
    if (!entry.interface_template->GetFunction(context).ToLocal(&constructor))
      return;
    // DontEnum hides the names from for-in loops over the global but leaves them writable and
    // configurable, so a page can replace them.
    global
        ->DefineOwnProperty(context, ToV8String(isolate, entry.name),
                            constructor, v8::DontEnum)
        .Check();
  }
}

}  // namespace internal
}  // namespace cefsim
