// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "cefsim/engine/page_dom_exception.h"

#include <cstring>

#include "cefsim/engine/page_globals.h"
#include "cefsim/engine/v8_strings.h"

namespace cefsim {
namespace internal {
namespace {

// DOMException's constants, in dom_exception.idl's order.
const struct {
  const char* name;
  int code;
} kConstants[] = {
    {"INDEX_SIZE_ERR", 1},
    {"DOMSTRING_SIZE_ERR", 2},
    {"HIERARCHY_REQUEST_ERR", 3},
    {"WRONG_DOCUMENT_ERR", 4},
    {"INVALID_CHARACTER_ERR", 5},
    {"NO_DATA_ALLOWED_ERR", 6},
    {"NO_MODIFICATION_ALLOWED_ERR", 7},
    {"NOT_FOUND_ERR", 8},
    {"NOT_SUPPORTED_ERR", 9},
    {"INUSE_ATTRIBUTE_ERR", 10},
    {"INVALID_STATE_ERR", 11},
    {"SYNTAX_ERR", 12},
    {"INVALID_MODIFICATION_ERR", 13},
    {"NAMESPACE_ERR", 14},
    {"INVALID_ACCESS_ERR", 15},
    {"VALIDATION_ERR", 16},
    {"TYPE_MISMATCH_ERR", 17},
    {"SECURITY_ERR", 18},
    {"NETWORK_ERR", 19},
    {"ABORT_ERR", 20},
    {"URL_MISMATCH_ERR", 21},
    {"QUOTA_EXCEEDED_ERR", 22},
    {"TIMEOUT_ERR", 23},
    {"INVALID_NODE_TYPE_ERR", 24},
    {"DATA_CLONE_ERR", 25},
};

// DOMException's legacy codes (the WebIDL table Blink's
// DOMExceptionCode follows); names not in it have 0.
int LegacyCode(const std::string& name) {
  static const struct {
    const char* name;
    int code;
  } kCodes[] = {
      {"IndexSizeError", 1},
      {"HierarchyRequestError", 3},
      {"WrongDocumentError", 4},
      {"InvalidCharacterError", 5},
      {"NoModificationAllowedError", 7},
      {"NotFoundError", 8},
      {"NotSupportedError", 9},
      {"InUseAttributeError", 10},
      {"InvalidStateError", 11},
      {"SyntaxError", 12},
      {"InvalidModificationError", 13},
      {"NamespaceError", 14},
      {"InvalidAccessError", 15},
      {"TypeMismatchError", 17},
      {"SecurityError", 18},
      {"NetworkError", 19},
      {"AbortError", 20},
      {"URLMismatchError", 21},
      {"QuotaExceededError", 22},
      {"TimeoutError", 23},
      {"InvalidNodeTypeError", 24},
      {"DataCloneError", 25},
  };
  // The match is exact and case-sensitive: "AbortError" gives 20, while the default name "Error"
  // is not listed and gives 0.
  for (const auto& entry : kCodes) {
    if (name == entry.name)
      return entry.code;
  }
  return 0;
}

// ForApi returns the same key for the same text throughout the isolate, so the key can be looked
// up anew each time. The prefix keeps it apart from other users of that registry. Script cannot
// see or change private properties.
v8::Local<v8::Private> NameKey(v8::Isolate* isolate) {
  return v8::Private::ForApi(isolate,
                             ToV8String(isolate, "cefsim::DOMException.name"));
}

v8::Local<v8::Private> MessageKey(v8::Isolate* isolate) {
  return v8::Private::ForApi(
      isolate, ToV8String(isolate, "cefsim::DOMException.message"));
}

void Construct(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  if (!CheckConstructCall(info, "DOMException"))
    return;
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  v8::Local<v8::String> message = v8::String::Empty(isolate);
  v8::Local<v8::String> name = ToV8String(isolate, "Error");
  if (info.Length() > 0 && !info[0]->IsUndefined() &&
      !info[0]->ToString(context).ToLocal(&message)) {
    return;
  }
  if (info.Length() > 1 && !info[1]->IsUndefined() &&
      !info[1]->ToString(context).ToLocal(&name)) {
    return;
  }
  v8::Local<v8::Object> self = info.This();
  self->SetPrivate(context, NameKey(isolate), name).Check();
  self->SetPrivate(context, MessageKey(isolate), message).Check();
}

// Reads one private field; "Illegal invocation" for another receiver comes
// from the getter's signature.
template <v8::Local<v8::Private> (*Key)(v8::Isolate*)>
void GetField(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  v8::Local<v8::Value> value;
  // GetPrivate gives undefined for a key that is not there, so the string test covers a missing
  // field as well as a failed read.
  if (info.This()
          ->GetPrivate(isolate->GetCurrentContext(), Key(isolate))
          .ToLocal(&value) &&
      value->IsString()) {
    info.GetReturnValue().Set(value);
  } else {
    info.GetReturnValue().SetEmptyString();
  }
}

void GetCode(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  v8::Local<v8::Value> name;
  if (!info.This()
           ->GetPrivate(isolate->GetCurrentContext(), NameKey(isolate))
           .ToLocal(&name) ||
      !name->IsString()) {
    info.GetReturnValue().Set(0);
    return;
  }
  // Utf8Value holds null when the conversion fails, and a std::string must not be built from null.
  // The empty string stands in and gives code 0.
  v8::String::Utf8Value text(isolate, name);
  info.GetReturnValue().Set(LegacyCode(*text ? *text : ""));
}

// Its address is the cache key; the value has no use.
int g_template_key;

v8::Local<v8::FunctionTemplate> DOMExceptionTemplate(v8::Isolate* isolate) {
  return CachedFunctionTemplate(isolate, &g_template_key, [isolate] {
    v8::Local<v8::FunctionTemplate> constructor =
        NewInterfaceTemplate(isolate, "DOMException", Construct, 0);
    v8::Local<v8::Signature> signature =
        v8::Signature::New(isolate, constructor);
    v8::Local<v8::ObjectTemplate> prototype = constructor->PrototypeTemplate();
    const auto add_getter = [&](const char* name, v8::FunctionCallback get) {
      prototype->SetAccessorProperty(
          ToV8String(isolate, name),
          v8::FunctionTemplate::New(isolate, get, v8::Local<v8::Value>(),
                                    signature, 0),
          v8::Local<v8::FunctionTemplate>(), v8::None);
    };
    add_getter("name", GetField<NameKey>);
    add_getter("message", GetField<MessageKey>);
    add_getter("code", GetCode);
    // The legacy codes' constants, on the interface and its prototype.
    for (const auto& constant : kConstants) {
      const auto attributes =
          static_cast<v8::PropertyAttribute>(v8::ReadOnly | v8::DontDelete);
      constructor->Set(ToV8String(isolate, constant.name),
                       v8::Integer::New(isolate, constant.code), attributes);
      prototype->Set(ToV8String(isolate, constant.name),
                     v8::Integer::New(isolate, constant.code), attributes);
    }
    SetToStringTag(isolate, prototype, "DOMException");
    return constructor;
  });
}

}  // namespace

void InstallDOMException(v8::Local<v8::Context> context) {
  v8::Isolate* isolate = context->GetIsolate();
  v8::Local<v8::Function> constructor;
  // GetFunction gives the same function for the same context each time, so the prototype change
  // below also reaches exceptions that NewDOMException makes here.
  if (!DOMExceptionTemplate(isolate)->GetFunction(context).ToLocal(
          &constructor)) {
    return;
  }
  // WebIDL: DOMException.prototype's prototype is Error.prototype.
  v8::Local<v8::Value> error_constructor;
  v8::Local<v8::Value> error_prototype;
  v8::Local<v8::Value> prototype;
  // Error is looked up on the global object, so this belongs before page script, which could
  // replace it. If a lookup fails, the link is skipped but the constructor is still defined.
  if (context->Global()
          ->Get(context, ToV8String(isolate, "Error"))
          .ToLocal(&error_constructor) &&
      error_constructor->IsObject() &&
      error_constructor.As<v8::Object>()
          ->Get(context, ToV8String(isolate, "prototype"))
          .ToLocal(&error_prototype) &&
      constructor->Get(context, ToV8String(isolate, "prototype"))
          .ToLocal(&prototype) &&
      prototype->IsObject()) {
    // This makes "e instanceof Error" true and lets e inherit Error's toString, which reads the
    // getters and gives, say, "AbortError: stopped".
    prototype.As<v8::Object>()->SetPrototype(context, error_prototype).Check();
  }
  // Interface objects are writable, configurable, not enumerable.
  context->Global()
      ->DefineOwnProperty(context, ToV8String(isolate, "DOMException"),
                          constructor, v8::DontEnum)
      .Check();
}

// Empty when the function or the instance could not be made; callers must check before use.
v8::MaybeLocal<v8::Object> NewDOMException(v8::Local<v8::Context> context,
                                           const std::string& name,
                                           const std::string& message) {
  v8::Isolate* isolate = context->GetIsolate();
  v8::Local<v8::Function> constructor;
  if (!DOMExceptionTemplate(isolate)->GetFunction(context).ToLocal(
          &constructor)) {
    return v8::MaybeLocal<v8::Object>();
  }
  // The order is swapped here: the constructor takes the message first, then the name.
  v8::Local<v8::Value> argv[] = {
      v8::String::NewFromUtf8(isolate, message.c_str()).ToLocalChecked(),
      v8::String::NewFromUtf8(isolate, name.c_str()).ToLocalChecked()};
  v8::MaybeLocal<v8::Object> made = constructor->NewInstance(context, 2, argv);
  v8::Local<v8::Object> exception;
  if (!made.ToLocal(&exception))
    return made;
  // Blink gives the exception an Error's stack, for the place it was thrown.
  v8::Local<v8::Value> error = v8::Exception::Error(
      v8::String::NewFromUtf8(isolate, message.c_str()).ToLocalChecked());
  v8::Local<v8::Value> stack;
  // V8 captures the stack when an Error is created, so a throwaway one is made just to copy its
  // stack. The text therefore starts with "Error: " and the message, not with the exception's
  // name.
  if (error->IsObject() && error.As<v8::Object>()
                               ->Get(context, ToV8String(isolate, "stack"))
                               .ToLocal(&stack)) {
    exception
        ->DefineOwnProperty(context, ToV8String(isolate, "stack"), stack,
                            v8::DontEnum)
        .Check();
  }
  return exception;
}

bool ReadDOMException(v8::Local<v8::Context> context,
                      v8::Local<v8::Value> object,
                      std::string* name,
                      std::string* message) {
  v8::Isolate* isolate = context->GetIsolate();
  if (!object->IsObject() ||
      !DOMExceptionTemplate(isolate)->HasInstance(object)) {
    return false;
  }
  v8::Local<v8::Value> fields[2];
  if (!object.As<v8::Object>()
           ->GetPrivate(context, NameKey(isolate))
           .ToLocal(&fields[0]) ||
      !object.As<v8::Object>()
           ->GetPrivate(context, MessageKey(isolate))
           .ToLocal(&fields[1]) ||
      !fields[0]->IsString() || !fields[1]->IsString()) {
    return false;
  }
  v8::String::Utf8Value name_text(isolate, fields[0]);
  v8::String::Utf8Value message_text(isolate, fields[1]);
  *name = *name_text ? *name_text : "";
  *message = *message_text ? *message_text : "";
  return true;
}

// Needs an entered context. The exception is only scheduled, so a callback should return right
// after this, as getRandomValues does.
void ThrowDOMException(v8::Isolate* isolate,
                       const std::string& name,
                       const std::string& message) {
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  v8::Local<v8::Object> exception;
  if (NewDOMException(context, name, message).ToLocal(&exception)) {
    isolate->ThrowException(exception);
    return;
  }
  // Something must be thrown: V8 goes on as if allowed otherwise.
  isolate->ThrowException(v8::Exception::Error(
      v8::String::NewFromUtf8(isolate, message.c_str()).ToLocalChecked()));
}

}  // namespace internal
}  // namespace cefsim
