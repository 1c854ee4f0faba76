// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "cefsim/engine/page_event_target.h"

#include "cefsim/engine/page_abort.h"
#include "cefsim/engine/page_dom_exception.h"
#include "cefsim/engine/page_globals.h"
#include "cefsim/engine/v8_strings.h"
#include "cefsim/renderer/task_loop.h"

namespace cefsim {
namespace internal {
namespace {

v8::Local<v8::Value> Field(v8::Local<v8::Context> context,
                           v8::Local<v8::Object> record,
                           const char* name) {
  return RecordField(context, record, name);
}

void SetField(v8::Local<v8::Context> context,
              v8::Local<v8::Object> record,
              const char* name,
              v8::Local<v8::Value> value) {
  SetRecordField(context, record, name, value);
}

void SetFlag(v8::Local<v8::Context> context,
             v8::Local<v8::Object> record,
             const char* name,
             bool value) {
  SetField(context, record, name,
           v8::Boolean::New(context->GetIsolate(), value));
}

bool Flag(v8::Local<v8::Context> context,
          v8::Local<v8::Object> record,
          const char* name) {
  return Field(context, record, name)->IsTrue();
}

v8::Local<v8::Private> ListenersKey(v8::Isolate* isolate) {
  return v8::Private::ForApi(isolate,
                             ToV8String(isolate, "cefsim::event-listeners"));
}

v8::Local<v8::Private> EventKey(v8::Isolate* isolate) {
  return v8::Private::ForApi(isolate, ToV8String(isolate, "cefsim::event"));
}

// The listeners of |target|, an array of records {type, callback, capture,
// once, passive, attribute, removed}; false for an object that is no
// EventTarget.
bool ListenersOf(v8::Local<v8::Context> context,
                 v8::Local<v8::Value> target,
                 v8::Local<v8::Array>* listeners) {
  if (!target->IsObject())
    return false;
  v8::Local<v8::Value> value;
  if (!target.As<v8::Object>()
           ->GetPrivate(context, ListenersKey(context->GetIsolate()))
           .ToLocal(&value) ||
      !value->IsArray()) {
    return false;
  }
  *listeners = value.As<v8::Array>();
  return true;
}

v8::Local<v8::Object> RecordAt(v8::Local<v8::Context> context,
                               v8::Local<v8::Array> listeners,
                               uint32_t index) {
  return listeners->Get(context, index).ToLocalChecked().As<v8::Object>();
}

void Append(v8::Local<v8::Context> context,
            v8::Local<v8::Object> target,
            v8::Local<v8::Object> record) {
  v8::Local<v8::Array> listeners;
  if (ListenersOf(context, target, &listeners))
    listeners->Set(context, listeners->Length(), record).Check();
}

// Marks |record| removed, so that a dispatch under way skips it, and takes
// it out of the list.
void Remove(v8::Local<v8::Context> context,
            v8::Local<v8::Object> target,
            v8::Local<v8::Object> record) {
  v8::Isolate* isolate = context->GetIsolate();
  SetFlag(context, record, "removed", true);
  v8::Local<v8::Array> listeners;
  if (!ListenersOf(context, target, &listeners))
    return;
  v8::Local<v8::Array> kept = v8::Array::New(isolate);
  for (uint32_t i = 0; i < listeners->Length(); ++i) {
    v8::Local<v8::Object> other = RecordAt(context, listeners, i);
    if (!other->StrictEquals(record))
      kept->Set(context, kept->Length(), other).Check();
  }
  target->SetPrivate(context, ListenersKey(isolate), kept).Check();
}

// The listener that (type, callback, capture) names, or the handler of
// |type| when |attribute|.
v8::Local<v8::Object> FindListener(v8::Local<v8::Context> context,
                                   v8::Local<v8::Object> target,
                                   v8::Local<v8::String> type,
                                   v8::Local<v8::Value> callback,
                                   bool capture,
                                   bool attribute) {
  v8::Local<v8::Array> listeners;
  if (!ListenersOf(context, target, &listeners))
    return v8::Local<v8::Object>();
  for (uint32_t i = 0; i < listeners->Length(); ++i) {
    v8::Local<v8::Object> record = RecordAt(context, listeners, i);
    if (Flag(context, record, "attribute") != attribute ||
        !Field(context, record, "type")->StrictEquals(type)) {
      continue;
    }
    if (attribute ||
        (Field(context, record, "callback")->StrictEquals(callback) &&
         Flag(context, record, "capture") == capture)) {
      return record;
    }
  }
  return v8::Local<v8::Object>();
}

v8::Local<v8::Object> NewListener(v8::Local<v8::Context> context,
                                  v8::Local<v8::String> type,
                                  v8::Local<v8::Value> callback,
                                  bool capture,
                                  bool once,
                                  bool passive,
                                  bool attribute) {
  v8::Local<v8::Object> record = NewRecord(context->GetIsolate());
  SetField(context, record, "type", type);
  SetField(context, record, "callback", callback);
  SetFlag(context, record, "capture", capture);
  SetFlag(context, record, "once", once);
  SetFlag(context, record, "passive", passive);
  SetFlag(context, record, "attribute", attribute);
  SetFlag(context, record, "removed", false);
  return record;
}

void ThrowIllegalInvocation(v8::Isolate* isolate) {
  ThrowTypeError(isolate, "Illegal invocation");
}

// The receiver of an EventTarget method; a call without one (a bare
// addEventListener(...)) has the global proxy as V8 gives API functions.
bool Receiver(const v8::FunctionCallbackInfo<v8::Value>& info,
              v8::Local<v8::Object>* target) {
  v8::Local<v8::Context> context = info.GetIsolate()->GetCurrentContext();
  v8::Local<v8::Array> listeners;
  if (!ListenersOf(context, info.This(), &listeners)) {
    ThrowIllegalInvocation(info.GetIsolate());
    return false;
  }
  *target = info.This();
  return true;
}

// --- Event ---------------------------------------------------------------

// The event's record {type, bubbles, cancelable, composed, trusted,
// canceled, dispatching, stop, stopImmediate, inPassive, target,
// currentTarget, phase, timeStamp, errorArguments}; empty for an object
// that is no Event.
v8::Local<v8::Object> EventRecord(v8::Local<v8::Context> context,
                                  v8::Local<v8::Value> event) {
  return PrivateRecord(context, event, EventKey(context->GetIsolate()));
}

// Milliseconds since the context's time origin, on the render thread's
// clock as timers are.
double TimeStamp(v8::Local<v8::Context> context) {
  TaskLoop* loop = TaskLoop::Get();
  return loop ? loop->Now() - PageTimeOrigin(context) : 0;
}

void ConstructEvent(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  if (!CheckConstructCall(info, "Event"))
    return;
  if (!CheckArgumentCount(info, "Event", nullptr, 1))
    return;
  v8::Local<v8::String> type;
  if (!info[0]->ToString(context).ToLocal(&type))
    return;
  // EventInit, its members read in order: bubbles, cancelable, composed.
  bool flags[3] = {false, false, false};
  v8::Local<v8::Value> init = info[1];
  if (!init->IsUndefined() && !init->IsNull()) {
    if (!init->IsObject()) {
      ThrowTypeError(isolate,
                     FailedToExecute("Event", nullptr,
                                     "The provided value is not of type "
                                     "'EventInit'."));
      return;
    }
    const char* kMembers[] = {"bubbles", "cancelable", "composed"};
    for (int i = 0; i < 3; ++i) {
      v8::Local<v8::Value> value;
      if (!init.As<v8::Object>()
               ->Get(context, ToV8String(isolate, kMembers[i]))
               .ToLocal(&value)) {
        return;
      }
      flags[i] = value->BooleanValue(isolate);
    }
  }
  InitEvent(context, info.This(), type, flags[0], flags[1], false);
  v8::Local<v8::Object> record = EventRecord(context, info.This());
  SetFlag(context, record, "composed", flags[2]);
}

// Getters and methods reach the record through the signature's receiver.
v8::Local<v8::Object> ThisRecord(
    const v8::FunctionCallbackInfo<v8::Value>& info) {
  return EventRecord(info.GetIsolate()->GetCurrentContext(), info.This());
}

template <const char* kName>
void GetEventField(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Local<v8::Object> record = ThisRecord(info);
  if (record.IsEmpty())
    return ThrowIllegalInvocation(info.GetIsolate());
  info.GetReturnValue().Set(
      Field(info.GetIsolate()->GetCurrentContext(), record, kName));
}

bool IsCanceled(v8::Local<v8::Context> context, v8::Local<v8::Object> record) {
  return Flag(context, record, "canceled");
}

// Event::preventDefault: only a cancelable event outside a passive
// listener.
void Cancel(v8::Local<v8::Context> context, v8::Local<v8::Object> record) {
  if (Flag(context, record, "cancelable") &&
      !Flag(context, record, "inPassive")) {
    SetFlag(context, record, "canceled", true);
  }
}

void GetDefaultPrevented(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Local<v8::Object> record = ThisRecord(info);
  if (record.IsEmpty())
    return ThrowIllegalInvocation(info.GetIsolate());
  info.GetReturnValue().Set(
      IsCanceled(info.GetIsolate()->GetCurrentContext(), record));
}

void GetReturnValue(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Local<v8::Object> record = ThisRecord(info);
  if (record.IsEmpty())
    return ThrowIllegalInvocation(info.GetIsolate());
  info.GetReturnValue().Set(
      !IsCanceled(info.GetIsolate()->GetCurrentContext(), record));
}

void SetReturnValue(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Local<v8::Object> record = ThisRecord(info);
  if (record.IsEmpty())
    return ThrowIllegalInvocation(info.GetIsolate());
  if (info.Length() > 0 && !info[0]->BooleanValue(info.GetIsolate()))
    Cancel(info.GetIsolate()->GetCurrentContext(), record);
}

void GetCancelBubble(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Local<v8::Object> record = ThisRecord(info);
  if (record.IsEmpty())
    return ThrowIllegalInvocation(info.GetIsolate());
  info.GetReturnValue().Set(
      Flag(info.GetIsolate()->GetCurrentContext(), record, "stop"));
}

void SetCancelBubble(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Local<v8::Object> record = ThisRecord(info);
  if (record.IsEmpty())
    return ThrowIllegalInvocation(info.GetIsolate());
  if (info.Length() > 0 && info[0]->BooleanValue(info.GetIsolate()))
    SetFlag(info.GetIsolate()->GetCurrentContext(), record, "stop", true);
}

void PreventDefault(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Local<v8::Object> record = ThisRecord(info);
  if (record.IsEmpty())
    return ThrowIllegalInvocation(info.GetIsolate());
  Cancel(info.GetIsolate()->GetCurrentContext(), record);
}

void StopPropagation(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Local<v8::Object> record = ThisRecord(info);
  if (record.IsEmpty())
    return ThrowIllegalInvocation(info.GetIsolate());
  SetFlag(info.GetIsolate()->GetCurrentContext(), record, "stop", true);
}

void StopImmediatePropagation(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Local<v8::Object> record = ThisRecord(info);
  if (record.IsEmpty())
    return ThrowIllegalInvocation(info.GetIsolate());
  v8::Local<v8::Context> context = info.GetIsolate()->GetCurrentContext();
  SetFlag(context, record, "stop", true);
  SetFlag(context, record, "stopImmediate", true);
}

// The path of a target without a parent: itself while it is dispatched
// (Event::composedPath; after dispatch the path is empty though
// currentTarget stays).
void ComposedPath(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  v8::Local<v8::Object> record = ThisRecord(info);
  if (record.IsEmpty())
    return ThrowIllegalInvocation(isolate);
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  v8::Local<v8::Array> path = v8::Array::New(isolate);
  v8::Local<v8::Value> current = Field(context, record, "currentTarget");
  if (Flag(context, record, "dispatching") && current->IsObject())
    path->Set(context, 0, current).Check();
  info.GetReturnValue().Set(path);
}

// Event::initEvent: ignored while the event is dispatched.
void InitEventMethod(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  v8::Local<v8::Object> record = ThisRecord(info);
  if (record.IsEmpty())
    return ThrowIllegalInvocation(isolate);
  if (!CheckArgumentCount(info, "Event", "initEvent", 1))
    return;
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  v8::Local<v8::String> type;
  if (!info[0]->ToString(context).ToLocal(&type))
    return;
  if (Flag(context, record, "dispatching"))
    return;
  SetField(context, record, "type", type);
  SetFlag(context, record, "bubbles", info[1]->BooleanValue(isolate));
  SetFlag(context, record, "cancelable", info[2]->BooleanValue(isolate));
  SetFlag(context, record, "canceled", false);
  SetFlag(context, record, "stop", false);
  SetFlag(context, record, "stopImmediate", false);
  SetField(context, record, "target", v8::Null(isolate));
}

// isTrusted's getter; "Illegal invocation" for what is no event.
void GetIsTrusted(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Local<v8::Object> record = ThisRecord(info);
  if (record.IsEmpty())
    return ThrowIllegalInvocation(info.GetIsolate());
  info.GetReturnValue().Set(
      Flag(info.GetIsolate()->GetCurrentContext(), record, "trusted"));
}

constexpr char kType[] = "type";
constexpr char kTarget[] = "target";
constexpr char kCurrentTarget[] = "currentTarget";
constexpr char kPhase[] = "phase";
constexpr char kBubbles[] = "bubbles";
constexpr char kCancelable[] = "cancelable";
constexpr char kComposed[] = "composed";
constexpr char kTimeStamp[] = "timeStamp";

void SetConstants(v8::Isolate* isolate, v8::Local<v8::Template> target) {
  const struct {
    const char* name;
    int value;
  } kConstants[] = {{"NONE", 0},
                    {"CAPTURING_PHASE", 1},
                    {"AT_TARGET", 2},
                    {"BUBBLING_PHASE", 3}};
  for (const auto& constant : kConstants) {
    target->Set(
        ToV8String(isolate, constant.name),
        v8::Integer::New(isolate, constant.value),
        static_cast<v8::PropertyAttribute>(v8::ReadOnly | v8::DontDelete));
  }
}

int g_event_key;
int g_is_trusted_key;

// --- EventTarget ----------------------------------------------------------

void ConstructEventTarget(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  if (!CheckConstructCall(info, "EventTarget"))
    return;
  MakeEventTarget(isolate->GetCurrentContext(), info.This());
}

struct ListenerOptions {
  v8::Local<v8::String> type;
  v8::Local<v8::Value> callback;
  bool capture = false;
  bool once = false;
  bool passive = false;
  v8::Local<v8::Value> signal;
};

// The arguments both methods share; a boolean third argument is capture,
// an object AddEventListenerOptions (capture, once, passive, signal, read
// in that order) or EventListenerOptions (capture). False when it threw.
bool ReadListenerArguments(const v8::FunctionCallbackInfo<v8::Value>& info,
                           const char* method,
                           bool adding,
                           ListenerOptions* out) {
  v8::Isolate* isolate = info.GetIsolate();
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  if (!CheckArgumentCount(info, "EventTarget", method, 2))
    return false;
  if (!info[0]->ToString(context).ToLocal(&out->type))
    return false;
  out->callback = info[1];
  if (!out->callback->IsObject() && !out->callback->IsNullOrUndefined()) {
    ThrowArgumentNotOfType(isolate, "EventTarget", method, 2, "Object");
    return false;
  }
  v8::Local<v8::Value> options = info[2];
  if (!options->IsObject()) {
    out->capture = options->BooleanValue(isolate);
    return true;
  }
  v8::Local<v8::Object> object = options.As<v8::Object>();
  const char* kAddMembers[] = {"capture", "once", "passive", "signal"};
  const int count = adding ? 4 : 1;
  for (int i = 0; i < count; ++i) {
    v8::Local<v8::Value> value;
    if (!object->Get(context, ToV8String(isolate, kAddMembers[i]))
             .ToLocal(&value)) {
      return false;
    }
    if (i == 0)
      out->capture = value->BooleanValue(isolate);
    else if (i == 1)
      out->once = value->BooleanValue(isolate);
    else if (i == 2)
      out->passive = value->BooleanValue(isolate);
    else if (!value->IsUndefined()) {
      if (!IsAbortSignal(context, value)) {
        ThrowTypeError(isolate,
                       FailedToExecute("EventTarget", method,
                                       "Failed to read the 'signal' property "
                                       "from 'AddEventListenerOptions': "
                                       "Failed to convert value to "
                                       "'AbortSignal'."));
        return false;
      }
      out->signal = value;
    }
  }
  return true;
}

// Removes the listener a signal's abort stands for; |data| is
// [target, record].
void RemoveOnAbort(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Local<v8::Context> context = info.GetIsolate()->GetCurrentContext();
  v8::Local<v8::Array> data = info.Data().As<v8::Array>();
  Remove(context, data->Get(context, 0).ToLocalChecked().As<v8::Object>(),
         data->Get(context, 1).ToLocalChecked().As<v8::Object>());
}

// A null callback adds nothing, nor a second add of the same (type,
// callback, capture), nor one whose signal has aborted.
void AddEventListener(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  v8::Local<v8::Object> target;
  ListenerOptions options;
  if (!Receiver(info, &target) ||
      !ReadListenerArguments(info, "addEventListener", true, &options) ||
      !options.callback->IsObject()) {
    return;
  }
  if (!options.signal.IsEmpty() &&
      IsAbortSignalAborted(context, options.signal))
    return;
  if (!FindListener(context, target, options.type, options.callback,
                    options.capture, false)
           .IsEmpty()) {
    return;
  }
  v8::Local<v8::Object> record =
      NewListener(context, options.type, options.callback, options.capture,
                  options.once, options.passive, false);
  Append(context, target, record);
  if (!options.signal.IsEmpty()) {
    v8::Local<v8::Array> data = v8::Array::New(isolate, 2);
    data->Set(context, 0, target).Check();
    data->Set(context, 1, record).Check();
    AddAbortAlgorithm(context, options.signal.As<v8::Object>(),
                      v8::Function::New(context, RemoveOnAbort, data, 0,
                                        v8::ConstructorBehavior::kThrow)
                          .ToLocalChecked());
  }
}

void RemoveEventListener(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Local<v8::Context> context = info.GetIsolate()->GetCurrentContext();
  v8::Local<v8::Object> target;
  ListenerOptions options;
  if (!Receiver(info, &target) ||
      !ReadListenerArguments(info, "removeEventListener", false, &options)) {
    return;
  }
  v8::Local<v8::Object> record = FindListener(
      context, target, options.type, options.callback, options.capture, false);
  if (!record.IsEmpty())
    Remove(context, target, record);
}

void DispatchEventMethod(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  v8::Local<v8::Object> target;
  if (!Receiver(info, &target) ||
      !CheckArgumentCount(info, "EventTarget", "dispatchEvent", 1)) {
    return;
  }
  v8::Local<v8::Object> record = EventRecord(context, info[0]);
  if (record.IsEmpty()) {
    ThrowArgumentNotOfType(isolate, "EventTarget", "dispatchEvent", 1, "Event");
    return;
  }
  if (Flag(context, record, "dispatching")) {
    ThrowDOMException(isolate, "InvalidStateError",
                      FailedToExecute("EventTarget", "dispatchEvent",
                                      "The event is already being "
                                      "dispatched."));
    return;
  }
  SetFlag(context, record, "trusted", false);
  info.GetReturnValue().Set(
      DispatchEvent(context, target, info[0].As<v8::Object>()));
}

int g_event_target_key;
int g_window_key;

// Window's interface, for the window's prototype and its toStringTag; the
// stand-in has no Window global and no WindowProperties object.
v8::Local<v8::FunctionTemplate> WindowTemplate(v8::Isolate* isolate) {
  return CachedFunctionTemplate(isolate, &g_window_key, [isolate] {
    v8::Local<v8::FunctionTemplate> window = v8::FunctionTemplate::New(isolate);
    window->SetClassName(ToV8String(isolate, "Window"));
    window->ReadOnlyPrototype();
    window->Inherit(EventTargetTemplate(isolate));
    SetToStringTag(isolate, window->PrototypeTemplate(), "Window");
    return window;
  });
}

// Calls one listener; false when it stopped the others.
void Invoke(v8::Local<v8::Context> context,
            v8::Local<v8::Object> target,
            v8::Local<v8::Object> event,
            v8::Local<v8::Object> record,
            v8::Local<v8::Object> listener) {
  v8::Isolate* isolate = context->GetIsolate();
  if (Flag(context, listener, "once"))
    Remove(context, target, listener);
  v8::Local<v8::Value> callback = Field(context, listener, "callback");
  // What a listener throws is reported in turn, as Blink's listeners run
  // under a verbose TryCatch.
  v8::TryCatch try_catch(isolate);
  try_catch.SetVerbose(true);
  v8::Local<v8::Value> argv[] = {event};
  if (Flag(context, listener, "attribute")) {
    if (!callback->IsFunction())
      return;
    v8::Local<v8::Value> error_arguments =
        Field(context, record, "errorArguments");
    // OnErrorEventHandler gets the error's five and true cancels; any other
    // EventHandler gets the event and false cancels.
    const bool error_handler = error_arguments->IsArray();
    v8::Local<v8::Value> args[5] = {event};
    int argc = 1;
    if (error_handler) {
      argc = 5;
      for (uint32_t i = 0; i < 5; ++i) {
        args[i] =
            error_arguments.As<v8::Array>()->Get(context, i).ToLocalChecked();
      }
    }
    v8::Local<v8::Value> result;
    if (callback.As<v8::Function>()
            ->Call(context, target, argc, args)
            .ToLocal(&result) &&
        (error_handler ? result->IsTrue() : result->IsFalse())) {
      Cancel(context, record);
    }
    return;
  }
  SetFlag(context, record, "inPassive", Flag(context, listener, "passive"));
  if (callback->IsFunction()) {
    v8::MaybeLocal<v8::Value> ignored =
        callback.As<v8::Function>()->Call(context, target, 1, argv);
    static_cast<void>(ignored);
  } else {
    // An EventListener object: its handleEvent, with it as `this`.
    v8::Local<v8::Value> handle_event;
    if (callback.As<v8::Object>()
            ->Get(context, ToV8String(isolate, "handleEvent"))
            .ToLocal(&handle_event)) {
      if (handle_event->IsFunction()) {
        v8::MaybeLocal<v8::Value> ignored =
            handle_event.As<v8::Function>()->Call(context, callback, 1, argv);
        static_cast<void>(ignored);
      } else {
        isolate->ThrowException(v8::Exception::TypeError(
            ToV8String(isolate, "The provided callback is not callable.")));
      }
    }
  }
  SetFlag(context, record, "inPassive", false);
}

}  // namespace

v8::Local<v8::FunctionTemplate> EventTemplate(v8::Isolate* isolate) {
  return CachedFunctionTemplate(isolate, &g_event_key, [isolate] {
    v8::Local<v8::FunctionTemplate> event =
        NewInterfaceTemplate(isolate, "Event", ConstructEvent, 1);
    v8::Local<v8::Signature> signature = v8::Signature::New(isolate, event);
    v8::Local<v8::ObjectTemplate> prototype = event->PrototypeTemplate();
    const auto accessor = [&](const char* name, v8::FunctionCallback get,
                              v8::FunctionCallback set) {
      prototype->SetAccessorProperty(
          ToV8String(isolate, name),
          v8::FunctionTemplate::New(isolate, get, v8::Local<v8::Value>(),
                                    signature, 0,
                                    v8::ConstructorBehavior::kThrow),
          set ? v8::FunctionTemplate::New(isolate, set, v8::Local<v8::Value>(),
                                          signature, 1,
                                          v8::ConstructorBehavior::kThrow)
              : v8::Local<v8::FunctionTemplate>(),
          v8::None);
    };
    const auto method = [&](const char* name, v8::FunctionCallback call,
                            int length) {
      prototype->Set(ToV8String(isolate, name),
                     v8::FunctionTemplate::New(
                         isolate, call, v8::Local<v8::Value>(), signature,
                         length, v8::ConstructorBehavior::kThrow));
    };
    // In Blink's event.idl order.
    accessor("type", GetEventField<kType>, nullptr);
    accessor("target", GetEventField<kTarget>, nullptr);
    accessor("currentTarget", GetEventField<kCurrentTarget>, nullptr);
    accessor("eventPhase", GetEventField<kPhase>, nullptr);
    accessor("bubbles", GetEventField<kBubbles>, nullptr);
    accessor("cancelable", GetEventField<kCancelable>, nullptr);
    accessor("defaultPrevented", GetDefaultPrevented, nullptr);
    accessor("composed", GetEventField<kComposed>, nullptr);
    accessor("timeStamp", GetEventField<kTimeStamp>, nullptr);
    accessor("srcElement", GetEventField<kTarget>, nullptr);
    accessor("returnValue", GetReturnValue, SetReturnValue);
    accessor("cancelBubble", GetCancelBubble, SetCancelBubble);
    // Chromium 108 still has the deprecated path, composedPath's array.
    prototype->SetAccessorProperty(
        ToV8String(isolate, "path"),
        v8::FunctionTemplate::New(isolate, ComposedPath, v8::Local<v8::Value>(),
                                  signature, 0,
                                  v8::ConstructorBehavior::kThrow),
        v8::Local<v8::FunctionTemplate>(), v8::None);
    method("composedPath", ComposedPath, 0);
    method("initEvent", InitEventMethod, 1);
    method("preventDefault", PreventDefault, 0);
    method("stopImmediatePropagation", StopImmediatePropagation, 0);
    method("stopPropagation", StopPropagation, 0);
    SetConstants(isolate, event);
    SetConstants(isolate, prototype);
    SetToStringTag(isolate, prototype, "Event");
    return event;
  });
}

v8::Local<v8::FunctionTemplate> EventTargetTemplate(v8::Isolate* isolate) {
  return CachedFunctionTemplate(isolate, &g_event_target_key, [isolate] {
    v8::Local<v8::FunctionTemplate> target =
        NewInterfaceTemplate(isolate, "EventTarget", ConstructEventTarget, 0);
    v8::Local<v8::ObjectTemplate> prototype = target->PrototypeTemplate();
    // No signature: the window is an EventTarget without being made from
    // this template; the receiver's listeners decide.
    const struct {
      const char* name;
      v8::FunctionCallback call;
      int length;
    } kMethods[] = {
        {"addEventListener", AddEventListener, 2},
        {"removeEventListener", RemoveEventListener, 2},
        {"dispatchEvent", DispatchEventMethod, 1},
    };
    for (const auto& method : kMethods) {
      prototype->Set(ToV8String(isolate, method.name),
                     v8::FunctionTemplate::New(
                         isolate, method.call, v8::Local<v8::Value>(),
                         v8::Local<v8::Signature>(), method.length,
                         v8::ConstructorBehavior::kThrow));
    }
    SetToStringTag(isolate, prototype, "EventTarget");
    return target;
  });
}

void InitEvent(v8::Local<v8::Context> context,
               v8::Local<v8::Object> event,
               v8::Local<v8::String> type,
               bool bubbles,
               bool cancelable,
               bool trusted) {
  v8::Isolate* isolate = context->GetIsolate();
  v8::Local<v8::Object> record = NewRecord(isolate);
  SetField(context, record, "type", type);
  SetFlag(context, record, "bubbles", bubbles);
  SetFlag(context, record, "cancelable", cancelable);
  SetFlag(context, record, "composed", false);
  SetFlag(context, record, "trusted", trusted);
  SetFlag(context, record, "canceled", false);
  SetFlag(context, record, "dispatching", false);
  SetFlag(context, record, "stop", false);
  SetFlag(context, record, "stopImmediate", false);
  SetFlag(context, record, "inPassive", false);
  SetField(context, record, "target", v8::Null(isolate));
  SetField(context, record, "currentTarget", v8::Null(isolate));
  SetField(context, record, "phase", v8::Integer::New(isolate, 0));
  SetField(context, record, "timeStamp",
           v8::Number::New(isolate, TimeStamp(context)));
  SetField(context, record, "errorArguments", v8::Undefined(isolate));
  event->SetPrivate(context, EventKey(isolate), record).Check();
  // [LegacyUnforgeable] isTrusted: an own accessor of every event, of the
  // interfaces that inherit from Event too, so it is defined here rather
  // than on one instance template.
  v8::Local<v8::Function> get_is_trusted;
  if (CachedFunctionTemplate(
          isolate, &g_is_trusted_key,
          [isolate] {
            return v8::FunctionTemplate::New(
                isolate, GetIsTrusted, v8::Local<v8::Value>(),
                v8::Local<v8::Signature>(), 0, v8::ConstructorBehavior::kThrow);
          })
          ->GetFunction(context)
          .ToLocal(&get_is_trusted)) {
    get_is_trusted->SetName(ToV8String(isolate, "get isTrusted"));
    event->SetAccessorProperty(ToV8String(isolate, "isTrusted"), get_is_trusted,
                               v8::Local<v8::Function>(), v8::DontDelete);
  }
}

v8::MaybeLocal<v8::Object> NewEvent(v8::Local<v8::Context> context,
                                    const std::string& type,
                                    bool bubbles,
                                    bool cancelable) {
  v8::Isolate* isolate = context->GetIsolate();
  v8::Local<v8::Function> constructor;
  v8::Local<v8::Object> event;
  if (!EventTemplate(isolate)->GetFunction(context).ToLocal(&constructor) ||
      !EventTemplate(isolate)->InstanceTemplate()->NewInstance(context).ToLocal(
          &event)) {
    return v8::MaybeLocal<v8::Object>();
  }
  InitEvent(context, event, ToV8String(isolate, type.c_str()), bubbles,
            cancelable, true);
  return event;
}

bool DispatchEvent(v8::Local<v8::Context> context,
                   v8::Local<v8::Object> target,
                   v8::Local<v8::Object> event) {
  v8::Isolate* isolate = context->GetIsolate();
  v8::HandleScope handle_scope(isolate);
  v8::Local<v8::Object> record = EventRecord(context, event);
  v8::Local<v8::Array> listeners;
  if (record.IsEmpty() || Flag(context, record, "dispatching") ||
      !ListenersOf(context, target, &listeners)) {
    return false;
  }
  SetFlag(context, record, "dispatching", true);
  SetField(context, record, "target", target);
  SetField(context, record, "currentTarget", target);
  SetField(context, record, "phase", v8::Integer::New(isolate, 2));
  v8::Local<v8::Value> type = Field(context, record, "type");
  // Listeners added while the event runs do not hear it; removed ones are
  // skipped. At a target without a parent every listener, capturing or not,
  // runs in the order it was added (EventTarget::FireEventListeners), and
  // only stopImmediatePropagation ends the run.
  v8::Local<v8::Array> snapshot = v8::Array::New(isolate);
  for (uint32_t i = 0; i < listeners->Length(); ++i)
    snapshot->Set(context, i, listeners->Get(context, i).ToLocalChecked())
        .Check();
  for (uint32_t i = 0; i < snapshot->Length(); ++i) {
    v8::Local<v8::Object> listener = RecordAt(context, snapshot, i);
    if (Flag(context, listener, "removed") ||
        !Field(context, listener, "type")->StrictEquals(type)) {
      continue;
    }
    Invoke(context, target, event, record, listener);
    if (Flag(context, record, "stopImmediate"))
      break;
  }
  SetFlag(context, record, "dispatching", false);
  SetFlag(context, record, "stop", false);
  SetFlag(context, record, "stopImmediate", false);
  // Blink leaves target and currentTarget of an event dispatched at a
  // target that is not a node (EventTarget::DispatchEventInternal).
  SetField(context, record, "phase", v8::Integer::New(isolate, 0));
  return !IsCanceled(context, record);
}

bool DispatchWindowEvent(v8::Local<v8::Context> context,
                         v8::Local<v8::Object> event) {
  return DispatchEvent(context, context->Global(), event);
}

v8::Local<v8::Value> GetEventHandler(v8::Local<v8::Context> context,
                                     v8::Local<v8::Object> target,
                                     const char* type) {
  v8::Isolate* isolate = context->GetIsolate();
  v8::Local<v8::Object> record =
      FindListener(context, target, ToV8String(isolate, type),
                   v8::Local<v8::Value>(), false, true);
  if (record.IsEmpty())
    return v8::Null(isolate);
  return Field(context, record, "callback");
}

void SetEventHandler(v8::Local<v8::Context> context,
                     v8::Local<v8::Object> target,
                     const char* type,
                     v8::Local<v8::Value> handler) {
  v8::Isolate* isolate = context->GetIsolate();
  v8::Local<v8::String> name = ToV8String(isolate, type);
  v8::Local<v8::Object> record =
      FindListener(context, target, name, v8::Local<v8::Value>(), false, true);
  if (!handler->IsObject()) {
    if (!record.IsEmpty())
      Remove(context, target, record);
    return;
  }
  if (!record.IsEmpty()) {
    SetField(context, record, "callback", handler);
    return;
  }
  Append(context, target,
         NewListener(context, name, handler, false, false, false, true));
}

void MakeEventTarget(v8::Local<v8::Context> context,
                     v8::Local<v8::Object> target) {
  v8::Isolate* isolate = context->GetIsolate();
  target->SetPrivate(context, ListenersKey(isolate), v8::Array::New(isolate))
      .Check();
}

void SetErrorHandlerArguments(v8::Local<v8::Context> context,
                              v8::Local<v8::Object> event,
                              v8::Local<v8::Array> arguments) {
  v8::Local<v8::Object> record = EventRecord(context, event);
  if (!record.IsEmpty())
    SetField(context, record, "errorArguments", arguments);
}

void InstallEventTarget(v8::Local<v8::Context> context) {
  v8::Isolate* isolate = context->GetIsolate();
  v8::Local<v8::Object> global = context->Global();
  v8::Local<v8::Function> event_target;
  v8::Local<v8::Function> event;
  if (!EventTargetTemplate(isolate)->GetFunction(context).ToLocal(
          &event_target) ||
      !EventTemplate(isolate)->GetFunction(context).ToLocal(&event)) {
    return;
  }
  // Interface objects are writable, configurable, not enumerable.
  global
      ->DefineOwnProperty(context, ToV8String(isolate, "EventTarget"),
                          event_target, v8::DontEnum)
      .Check();
  global
      ->DefineOwnProperty(context, ToV8String(isolate, "Event"), event,
                          v8::DontEnum)
      .Check();
  // The window's prototype is Window.prototype, whose prototype is
  // EventTarget.prototype (Blink has WindowProperties between them). The
  // global proxy's prototype is the global object itself, whose own
  // prototype page script sees as the window's.
  v8::Local<v8::Value> global_object = global->GetPrototype();
  v8::Local<v8::Function> window;
  v8::Local<v8::Value> prototype;
  if (global_object->IsObject() &&
      WindowTemplate(isolate)->GetFunction(context).ToLocal(&window) &&
      window->Get(context, ToV8String(isolate, "prototype"))
          .ToLocal(&prototype) &&
      prototype->IsObject()) {
    global_object.As<v8::Object>()->SetPrototype(context, prototype).Check();
  }
  MakeEventTarget(context, global);
}

}  // namespace internal
}  // namespace cefsim
