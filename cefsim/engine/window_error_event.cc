// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "cefsim/engine/window_error_event.h"

#include <string>

#include "cefsim/engine/page_event_target.h"
#include "cefsim/engine/page_globals.h"
#include "cefsim/engine/v8_strings.h"

namespace cefsim {
namespace internal {
namespace {

// Tells page script about a reported exception, as an event object dispatched at the window, and
// exposes the onerror property. FireErrorEvent has NewErrorEvent make an instance of a cached
// template, then dispatches it. The message's details are packed into one array, stored under a
// private key where the attribute getters find them by index, and the same array becomes the
// handler's arguments. The order of that array and the indexes in the template's table must
// therefore change together.
v8::Local<v8::Private> ErrorFieldsKey(v8::Isolate* isolate) {
  return v8::Private::ForApi(isolate,
                             ToV8String(isolate, "cefsim::error-event"));
}

// ErrorEvent's attributes read the fields kept with the event; the
// signature answers "Illegal invocation" for another receiver.
template <int kIndex>
void GetErrorField(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  v8::Local<v8::Value> fields;
  // The signature has already checked the receiver. If the private slot holds no array, no return
  // value is set and script reads undefined.
  if (info.This()
          ->GetPrivate(context, ErrorFieldsKey(isolate))
          .ToLocal(&fields) &&
      fields->IsArray()) {
    info.GetReturnValue().Set(
        fields.As<v8::Array>()->Get(context, kIndex).ToLocalChecked());
  }
}

// Only the address is used here, to identify this template to CachedFunctionTemplate.
int g_error_event_key;

// ErrorEvent (core/events/error_event.idl), an Event with message,
// filename, lineno, colno and error. Not a global here: only the browser
// makes one.
v8::Local<v8::FunctionTemplate> ErrorEventTemplate(v8::Isolate* isolate) {
  return CachedFunctionTemplate(isolate, &g_error_event_key, [isolate] {
    v8::Local<v8::FunctionTemplate> error_event =
        NewInterfaceTemplate(isolate, "ErrorEvent", nullptr, 0);
    error_event->Inherit(EventTemplate(isolate));
    // Made from the template itself, so the getters accept only objects created from it or from a
    // template inheriting from it.
    v8::Local<v8::Signature> signature =
        v8::Signature::New(isolate, error_event);
    v8::Local<v8::ObjectTemplate> prototype = error_event->PrototypeTemplate();
    const struct {
      const char* name;
      v8::FunctionCallback get;
    } kFields[] = {
        {"message", GetErrorField<0>}, {"filename", GetErrorField<1>},
        {"lineno", GetErrorField<2>},  {"colno", GetErrorField<3>},
        {"error", GetErrorField<4>},
    };
    for (const auto& field : kFields) {
      // No setter is given, so the attributes are read-only; kThrow makes calling a getter with
      // new throw.
      prototype->SetAccessorProperty(
          ToV8String(isolate, field.name),
          v8::FunctionTemplate::New(isolate, field.get, v8::Local<v8::Value>(),
                                    signature, 0,
                                    v8::ConstructorBehavior::kThrow));
    }
    SetToStringTag(isolate, prototype, "ErrorEvent");
    return error_event;
  });
}

v8::MaybeLocal<v8::Object> NewErrorEvent(v8::Local<v8::Context> context,
                                         v8::Local<v8::Message> message,
                                         v8::Local<v8::Value> error) {
  v8::Isolate* isolate = context->GetIsolate();
  v8::Local<v8::Function> constructor;
  v8::Local<v8::Object> event;
  // The object comes from the instance template, not from a call to the constructor. If either
  // step fails the result is empty, and FireErrorEvent then returns false.
  if (!ErrorEventTemplate(isolate)->GetFunction(context).ToLocal(
          &constructor) ||
      !ErrorEventTemplate(isolate)
           ->InstanceTemplate()
           ->NewInstance(context)
           .ToLocal(&event)) {
    return v8::MaybeLocal<v8::Object>();
  }
  InitEvent(context, event, ToV8String(isolate, "error"), false, true, true);
  v8::Local<v8::Value> filename = message->GetScriptResourceName();
  // A script without a name may yield a non-string here; filename must still read as a string.
  if (filename.IsEmpty() || !filename->IsString())
    filename = v8::String::Empty(isolate);
  // Same order as kFields: index 0 is message and index 4 is error. V8 counts lines from 1 but
  // columns from 0, hence the + 1: start column 0 is reported as 1. An unknown line is reported as
  // 0, an unknown column as 1.
  v8::Local<v8::Value> values[] = {
      message->Get(),
      filename,
      v8::Integer::New(isolate, message->GetLineNumber(context).FromMaybe(0)),
      v8::Integer::New(isolate,
                       message->GetStartColumn(context).FromMaybe(0) + 1),
      error.IsEmpty() ? v8::Local<v8::Value>(v8::Null(isolate)) : error,
  };
  v8::Local<v8::Array> fields = v8::Array::New(isolate, values, 5);
  event->SetPrivate(context, ErrorFieldsKey(isolate), fields).Check();
  // The window's onerror is called with the five, and true cancels.
  SetErrorHandlerArguments(context, event, fields);
  return event;
}

void GetOnError(v8::Local<v8::Name>,
                const v8::PropertyCallbackInfo<v8::Value>& info) {
  // The handler is looked up on the current context's global, and SetOnError stores it there too,
  // so both sides must keep using the same object.
  v8::Local<v8::Context> context = info.GetIsolate()->GetCurrentContext();
  info.GetReturnValue().Set(
      GetEventHandler(context, context->Global(), "error"));
}

void SetOnError(v8::Local<v8::Name>,
                v8::Local<v8::Value> value,
                const v8::PropertyCallbackInfo<void>& info) {
  v8::Local<v8::Context> context = info.GetIsolate()->GetCurrentContext();
  SetEventHandler(context, context->Global(), "error", value);
}

}  // namespace

void InstallOnError(v8::Local<v8::Context> context) {
  v8::Isolate* isolate = context->GetIsolate();
  context->Global()
      ->SetAccessor(context, ToV8String(isolate, "onerror"), GetOnError,
                    SetOnError)
      .Check();
}

bool FireErrorEvent(v8::Local<v8::Context> context,
                    v8::Local<v8::Message> message,
                    v8::Local<v8::Value> error) {
  v8::Isolate* isolate = context->GetIsolate();
  // Frees the handles made for the event on return; only a bool leaves this function.
  v8::HandleScope handle_scope(isolate);
  v8::Local<v8::Object> event;
  if (!NewErrorEvent(context, message, error).ToLocal(&event))
    return false;
  // The dispatch result is inverted: DispatchWindowEvent gives false for a cancelled event, while
  // callers here expect true for one.
  return !DispatchWindowEvent(context, event);
}

}  // namespace internal
}  // namespace cefsim
