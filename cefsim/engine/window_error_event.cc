// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "cefsim/engine/window_error_event.h"

#include <string>

#include "cefsim/engine/v8_strings.h"

namespace cefsim {
namespace internal {
namespace {

// The window's listeners: an array, kept where page script cannot reach it,
// of null-prototype records {type, callback, capture, once, attribute,
// removed}. The onerror handler is the record with |attribute| set; it keeps
// its place when onerror is set again, as Blink's event handler attribute
// does.
v8::Local<v8::Private> ListenersKey(v8::Isolate* isolate) {
  return v8::Private::ForApi(isolate,
                             ToV8String(isolate, "cefsim::window-listeners"));
}

v8::Local<v8::Private> CanceledKey(v8::Isolate* isolate) {
  return v8::Private::ForApi(isolate, ToV8String(isolate, "cefsim::canceled"));
}

v8::Local<v8::Array> Listeners(v8::Local<v8::Context> context) {
  v8::Isolate* isolate = context->GetIsolate();
  v8::Local<v8::Object> global = context->Global();
  v8::Local<v8::Value> value;
  if (global->GetPrivate(context, ListenersKey(isolate)).ToLocal(&value) &&
      value->IsArray()) {
    return value.As<v8::Array>();
  }
  v8::Local<v8::Array> listeners = v8::Array::New(isolate);
  global->SetPrivate(context, ListenersKey(isolate), listeners).Check();
  return listeners;
}

// Records have no prototype and no accessors: reading them runs no script.
v8::Local<v8::Value> Field(v8::Local<v8::Context> context,
                           v8::Local<v8::Object> record,
                           const char* name) {
  return record->Get(context, ToV8String(context->GetIsolate(), name))
      .ToLocalChecked();
}

void SetField(v8::Local<v8::Context> context,
              v8::Local<v8::Object> record,
              const char* name,
              v8::Local<v8::Value> value) {
  record->Set(context, ToV8String(context->GetIsolate(), name), value).Check();
}

v8::Local<v8::Object> RecordAt(v8::Local<v8::Context> context,
                               v8::Local<v8::Array> listeners,
                               uint32_t index) {
  return listeners->Get(context, index).ToLocalChecked().As<v8::Object>();
}

void Append(v8::Local<v8::Context> context, v8::Local<v8::Object> record) {
  v8::Local<v8::Array> listeners = Listeners(context);
  listeners->Set(context, listeners->Length(), record).Check();
}

// Marks |record| removed, so that a dispatch under way skips it, and takes
// it out of the list.
void Remove(v8::Local<v8::Context> context, v8::Local<v8::Object> record) {
  v8::Isolate* isolate = context->GetIsolate();
  SetField(context, record, "removed", v8::True(isolate));
  v8::Local<v8::Array> listeners = Listeners(context);
  v8::Local<v8::Array> kept = v8::Array::New(isolate);
  for (uint32_t i = 0; i < listeners->Length(); ++i) {
    v8::Local<v8::Object> other = RecordAt(context, listeners, i);
    if (!other->StrictEquals(record))
      kept->Set(context, kept->Length(), other).Check();
  }
  context->Global()->SetPrivate(context, ListenersKey(isolate), kept).Check();
}

v8::Local<v8::Object> NewRecord(v8::Local<v8::Context> context,
                                v8::Local<v8::String> type,
                                v8::Local<v8::Value> callback,
                                bool capture,
                                bool once,
                                bool attribute) {
  v8::Isolate* isolate = context->GetIsolate();
  v8::Local<v8::Object> record =
      v8::Object::New(isolate, v8::Null(isolate), nullptr, nullptr, 0);
  SetField(context, record, "type", type);
  SetField(context, record, "callback", callback);
  SetField(context, record, "capture", v8::Boolean::New(isolate, capture));
  SetField(context, record, "once", v8::Boolean::New(isolate, once));
  SetField(context, record, "attribute", v8::Boolean::New(isolate, attribute));
  SetField(context, record, "removed", v8::False(isolate));
  return record;
}

bool IsTrue(v8::Local<v8::Context> context,
            v8::Local<v8::Object> record,
            const char* name) {
  return Field(context, record, name)->IsTrue();
}

// The listener record addEventListener(type, callback, capture) matches.
v8::Local<v8::Object> FindListener(v8::Local<v8::Context> context,
                                   v8::Local<v8::String> type,
                                   v8::Local<v8::Value> callback,
                                   bool capture) {
  v8::Local<v8::Array> listeners = Listeners(context);
  for (uint32_t i = 0; i < listeners->Length(); ++i) {
    v8::Local<v8::Object> record = RecordAt(context, listeners, i);
    if (!IsTrue(context, record, "attribute") &&
        Field(context, record, "type")->StrictEquals(type) &&
        Field(context, record, "callback")->StrictEquals(callback) &&
        IsTrue(context, record, "capture") == capture) {
      return record;
    }
  }
  return v8::Local<v8::Object>();
}

v8::Local<v8::Object> FindErrorHandler(v8::Local<v8::Context> context) {
  v8::Local<v8::Array> listeners = Listeners(context);
  for (uint32_t i = 0; i < listeners->Length(); ++i) {
    v8::Local<v8::Object> record = RecordAt(context, listeners, i);
    if (IsTrue(context, record, "attribute"))
      return record;
  }
  return v8::Local<v8::Object>();
}

// The arguments both methods share: the type's text, the callback, and
// capture and once from the options (a boolean is capture). False when the
// call threw.
struct ListenerArguments {
  v8::Local<v8::String> type;
  v8::Local<v8::Value> callback;
  bool capture = false;
  bool once = false;
};

bool ReadArguments(const v8::FunctionCallbackInfo<v8::Value>& info,
                   const char* method,
                   ListenerArguments* out) {
  v8::Isolate* isolate = info.GetIsolate();
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  if (info.Length() < 2) {
    const std::string text = std::string("Failed to execute '") + method +
                             "' on 'EventTarget': 2 arguments required, but "
                             "only " +
                             std::to_string(info.Length()) + " present.";
    isolate->ThrowException(
        v8::Exception::TypeError(ToV8String(isolate, text.c_str())));
    return false;
  }
  if (!info[0]->ToString(context).ToLocal(&out->type))
    return false;
  out->callback = info[1];
  v8::Local<v8::Value> options = info[2];
  if (options->IsObject()) {
    v8::Local<v8::Object> object = options.As<v8::Object>();
    v8::Local<v8::Value> value;
    if (!object->Get(context, ToV8String(isolate, "capture")).ToLocal(&value))
      return false;
    out->capture = value->BooleanValue(isolate);
    if (!object->Get(context, ToV8String(isolate, "once")).ToLocal(&value))
      return false;
    out->once = value->BooleanValue(isolate);
  } else {
    out->capture = options->BooleanValue(isolate);
  }
  return true;
}

// A null or missing callback adds nothing; a second add of the same
// (type, callback, capture) neither.
void AddEventListener(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Local<v8::Context> context = info.GetIsolate()->GetCurrentContext();
  ListenerArguments arguments;
  if (!ReadArguments(info, "addEventListener", &arguments) ||
      !arguments.callback->IsObject()) {
    return;
  }
  if (!FindListener(context, arguments.type, arguments.callback,
                    arguments.capture)
           .IsEmpty()) {
    return;
  }
  Append(context, NewRecord(context, arguments.type, arguments.callback,
                            arguments.capture, arguments.once, false));
}

void RemoveEventListener(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Local<v8::Context> context = info.GetIsolate()->GetCurrentContext();
  ListenerArguments arguments;
  if (!ReadArguments(info, "removeEventListener", &arguments))
    return;
  v8::Local<v8::Object> record = FindListener(
      context, arguments.type, arguments.callback, arguments.capture);
  if (!record.IsEmpty())
    Remove(context, record);
}

void GetOnError(v8::Local<v8::Name>,
                const v8::PropertyCallbackInfo<v8::Value>& info) {
  v8::Local<v8::Context> context = info.GetIsolate()->GetCurrentContext();
  v8::Local<v8::Object> record = FindErrorHandler(context);
  if (record.IsEmpty())
    info.GetReturnValue().SetNull();
  else
    info.GetReturnValue().Set(Field(context, record, "callback"));
}

// An object becomes the handler; anything else removes it
// ([LegacyTreatNonObjectAsNull]).
void SetOnError(v8::Local<v8::Name>,
                v8::Local<v8::Value> value,
                const v8::PropertyCallbackInfo<void>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  v8::Local<v8::Object> record = FindErrorHandler(context);
  if (!value->IsObject()) {
    if (!record.IsEmpty())
      Remove(context, record);
    return;
  }
  if (!record.IsEmpty()) {
    SetField(context, record, "callback", value);
    return;
  }
  Append(context, NewRecord(context, ToV8String(isolate, "error"), value, false,
                            false, true));
}

void PreventDefault(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  v8::Local<v8::Object> event = info.Data().As<v8::Object>();
  event->SetPrivate(context, CanceledKey(isolate), v8::True(isolate)).Check();
}

void GetDefaultPrevented(v8::Local<v8::Name>,
                         const v8::PropertyCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  v8::Local<v8::Value> canceled;
  info.GetReturnValue().Set(info.Holder()
                                ->GetPrivate(context, CanceledKey(isolate))
                                .ToLocal(&canceled) &&
                            canceled->IsTrue());
}

v8::Local<v8::Object> NewErrorEvent(v8::Local<v8::Context> context,
                                    v8::Local<v8::Message> message,
                                    v8::Local<v8::Value> error) {
  v8::Isolate* isolate = context->GetIsolate();
  v8::Local<v8::Object> event = v8::Object::New(isolate);
  v8::Local<v8::Value> filename = message->GetScriptResourceName();
  if (filename.IsEmpty() || !filename->IsString())
    filename = v8::String::Empty(isolate);
  const struct {
    const char* name;
    v8::Local<v8::Value> value;
  } kFields[] = {
      {"type", ToV8String(isolate, "error")},
      {"message", message->Get()},
      {"filename", filename},
      {"lineno",
       v8::Integer::New(isolate, message->GetLineNumber(context).FromMaybe(0))},
      {"colno",
       v8::Integer::New(isolate,
                        message->GetStartColumn(context).FromMaybe(0) + 1)},
      {"error",
       error.IsEmpty() ? v8::Local<v8::Value>(v8::Null(isolate)) : error},
      {"cancelable", v8::True(isolate)},
      {"target", context->Global()},
      {"currentTarget", context->Global()},
  };
  for (const auto& field : kFields)
    SetField(context, event, field.name, field.value);
  SetField(context, event, "preventDefault",
           v8::Function::New(context, PreventDefault, event, 0,
                             v8::ConstructorBehavior::kThrow)
               .ToLocalChecked());
  event
      ->SetAccessor(context, ToV8String(isolate, "defaultPrevented"),
                    GetDefaultPrevented)
      .Check();
  return event;
}

}  // namespace

void InstallWindowEventTarget(v8::Local<v8::Context> context) {
  v8::Isolate* isolate = context->GetIsolate();
  v8::Local<v8::Object> global = context->Global();
  const struct {
    const char* name;
    v8::FunctionCallback callback;
    int length;
  } kMethods[] = {
      {"addEventListener", AddEventListener, 2},
      {"removeEventListener", RemoveEventListener, 2},
  };
  for (const auto& method : kMethods) {
    v8::Local<v8::Function> function =
        v8::Function::New(context, method.callback, v8::Local<v8::Value>(),
                          method.length, v8::ConstructorBehavior::kThrow)
            .ToLocalChecked();
    function->SetName(ToV8String(isolate, method.name));
    global
        ->DefineOwnProperty(context, ToV8String(isolate, method.name), function,
                            v8::DontEnum)
        .Check();
  }
  global
      ->SetAccessor(context, ToV8String(isolate, "onerror"), GetOnError,
                    SetOnError)
      .Check();
}

bool FireErrorEvent(v8::Local<v8::Context> context,
                    v8::Local<v8::Message> message,
                    v8::Local<v8::Value> error) {
  v8::Isolate* isolate = context->GetIsolate();
  v8::HandleScope handle_scope(isolate);
  v8::Local<v8::Object> event = NewErrorEvent(context, message, error);
  FireWindowEvent(context, ToV8String(isolate, "error"), event);
  v8::Local<v8::Value> canceled;
  return event->GetPrivate(context, CanceledKey(isolate)).ToLocal(&canceled) &&
         canceled->IsTrue();
}

void FireWindowEvent(v8::Local<v8::Context> context,
                     v8::Local<v8::String> type,
                     v8::Local<v8::Object> event) {
  v8::Isolate* isolate = context->GetIsolate();
  v8::HandleScope handle_scope(isolate);
  v8::Local<v8::Object> window = context->Global();
  // Listeners added while the event runs do not hear it; removed ones are
  // skipped.
  v8::Local<v8::Array> listeners = Listeners(context);
  for (uint32_t i = 0; i < listeners->Length(); ++i) {
    v8::Local<v8::Object> record = RecordAt(context, listeners, i);
    if (IsTrue(context, record, "removed") ||
        !Field(context, record, "type")->StrictEquals(type)) {
      continue;
    }
    if (IsTrue(context, record, "once"))
      Remove(context, record);
    v8::Local<v8::Value> callback = Field(context, record, "callback");
    // What a listener throws is reported in turn (Blink's listeners run
    // under a verbose TryCatch) and raises no second event.
    v8::TryCatch try_catch(isolate);
    try_catch.SetVerbose(true);
    if (IsTrue(context, record, "attribute")) {
      if (!callback->IsFunction())
        continue;
      // OnErrorEventHandler: (message, source, lineno, colno, error), and
      // true cancels the event.
      v8::Local<v8::Value> argv[5];
      const char* kArguments[] = {"message", "filename", "lineno", "colno",
                                  "error"};
      for (int a = 0; a < 5; ++a)
        argv[a] = Field(context, event, kArguments[a]);
      v8::Local<v8::Value> result;
      if (callback.As<v8::Function>()
              ->Call(context, window, 5, argv)
              .ToLocal(&result) &&
          result->IsTrue()) {
        event->SetPrivate(context, CanceledKey(isolate), v8::True(isolate))
            .Check();
      }
      continue;
    }
    v8::Local<v8::Value> argv[] = {event};
    if (callback->IsFunction()) {
      v8::MaybeLocal<v8::Value> ignored =
          callback.As<v8::Function>()->Call(context, window, 1, argv);
      static_cast<void>(ignored);
      continue;
    }
    // An EventListener object: its handleEvent, with it as `this`.
    v8::Local<v8::Value> handle_event;
    if (!callback.As<v8::Object>()
             ->Get(context, ToV8String(isolate, "handleEvent"))
             .ToLocal(&handle_event)) {
      continue;
    }
    if (!handle_event->IsFunction()) {
      isolate->ThrowException(v8::Exception::TypeError(
          ToV8String(isolate, "The provided callback is not callable.")));
      continue;
    }
    v8::MaybeLocal<v8::Value> ignored =
        handle_event.As<v8::Function>()->Call(context, callback, 1, argv);
    static_cast<void>(ignored);
  }
}

}  // namespace internal
}  // namespace cefsim
