// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "cefsim/engine/page_globals.h"

#include <map>
#include <string>

#include "cefsim/engine/page_abort.h"
#include "cefsim/engine/page_event_target.h"
#include "cefsim/engine/v8_strings.h"

namespace cefsim {
namespace internal {
namespace {

// Gives the installers of a page's global names their shared tools: a cache of V8 templates,
// property definers, argument checks that throw, and script-proof records. Templates are kept by
// key for as long as the engine runs, while functions, attributes and records are made for one
// context. The checks build their message with FailedToExecute, throw through ThrowTypeError and
// return false, after which the calling callback must return at once. InstallPageGlobals enters a
// new context and runs the installers one after another.
class TemplateCache : public EngineHandle {
 public:
  // The running engine's cache, made on first use; null without an engine.
  static TemplateCache* Get() { return AttachedInstance(&instance_); }

  // Two maps, so one key address can serve for a function template and an object template without
  // a clash.
  std::map<const void*, v8::Global<v8::FunctionTemplate>> functions;
  std::map<const void*, v8::Global<v8::ObjectTemplate>> objects;

  // The pointer is cleared before the delete, so that no later Get finds a dead cache. Deleting
  // the object also resets the v8::Global handles in both maps.
  void OnEngineStopped() override {
    instance_ = nullptr;
    delete this;
  }

 private:
  static TemplateCache* instance_;
};

TemplateCache* TemplateCache::instance_ = nullptr;

}  // namespace

v8::Local<v8::FunctionTemplate> CachedFunctionTemplate(
    v8::Isolate* isolate,
    const void* key,
    const std::function<v8::Local<v8::FunctionTemplate>()>& make) {
  TemplateCache* cache = TemplateCache::Get();
  // Without an engine nothing is stored, and each call makes a new template.
  if (!cache)
    return make();
  auto it = cache->functions.find(key);
  if (it != cache->functions.end())
    return it->second.Get(isolate);
  // Runs only on the first call for a key. Later calls get the stored template and their |make| is
  // ignored, so two different templates must never share a key.
  v8::Local<v8::FunctionTemplate> made = make();
  cache->functions[key].Reset(isolate, made);
  return made;
}

v8::Local<v8::ObjectTemplate> CachedObjectTemplate(
    v8::Isolate* isolate,
    const void* key,
    const std::function<v8::Local<v8::ObjectTemplate>()>& make) {
  TemplateCache* cache = TemplateCache::Get();
  if (!cache)
    return make();
  auto it = cache->objects.find(key);
  if (it != cache->objects.end())
    return it->second.Get(isolate);
  v8::Local<v8::ObjectTemplate> made = make();
  cache->objects[key].Reset(isolate, made);
  return made;
}

ContextRecord* CurrentPageRecord(v8::Isolate* isolate) {
  if (!isolate->InContext())
    return nullptr;
  // The record alone is not enough: one without a frame counts as released, and callers get null
  // for it too.
  ContextRecord* record = Engine::RecordOf(isolate->GetCurrentContext());
  return record && record->frame ? record : nullptr;
}

void DefineMethod(v8::Local<v8::Context> context,
                  v8::Local<v8::Object> target,
                  const char* name,
                  v8::Local<v8::FunctionTemplate> method) {
  v8::Isolate* isolate = context->GetIsolate();
  v8::Local<v8::Function> function;
  // An empty result means that V8 could not make the function; the name is then left undefined on
  // |target|.
  if (!method->GetFunction(context).ToLocal(&function))
    return;
  v8::Local<v8::String> key = ToV8String(isolate, name);
  // V8 makes one function per template and context, so defining the same template under a second
  // name in that context would rename the function already defined under the first.
  function->SetName(key);
  // Defines the property directly, where a plain Set could run a setter found on |target| or its
  // prototypes.
  target->DefineOwnProperty(context, key, function, v8::None).Check();
}

bool CheckArgumentCount(const v8::FunctionCallbackInfo<v8::Value>& info,
                        const char* interface_name,
                        const char* operation,
                        int required) {
  // Counts the arguments passed, whatever their values: an explicit undefined is enough for
  // |required| 1. With |required| 2 and one argument the detail reads "2 arguments required, but
  // only 1 present."
  if (info.Length() >= required)
    return true;
  ThrowTypeError(
      info.GetIsolate(),
      FailedToExecute(interface_name, operation,
                      std::to_string(required) + " argument" +
                          (required == 1 ? "" : "s") + " required, but only " +
                          std::to_string(info.Length()) + " present."));
  return false;
}

bool CheckConstructCall(const v8::FunctionCallbackInfo<v8::Value>& info,
                        const char* interface_name) {
  if (info.IsConstructCall())
    return true;
  ThrowTypeError(info.GetIsolate(),
                 FailedToExecute(interface_name, nullptr,
                                 "Please use the 'new' operator, this DOM "
                                 "object constructor cannot be called as a "
                                 "function."));
  return false;
}

std::string FailedToExecute(const char* interface_name,
                            const char* operation,
                            const std::string& detail) {
  // CheckConstructCall passes null here, since a constructor has no operation to name.
  if (!operation)
    return std::string("Failed to construct '") + interface_name +
           "': " + detail;
  return std::string("Failed to execute '") + operation + "' on '" +
         interface_name + "': " + detail;
}

void ThrowTypeError(v8::Isolate* isolate, const std::string& text) {
  // The exception only becomes pending in the isolate; the C++ code runs on until the callback
  // returns to script.
  isolate->ThrowException(
      v8::Exception::TypeError(ToV8String(isolate, text.c_str())));
}

void ThrowArgumentNotOfType(v8::Isolate* isolate,
                            const char* interface_name,
                            const char* operation,
                            int index,
                            const char* type) {
  ThrowTypeError(isolate,
                 FailedToExecute(interface_name, operation,
                                 "parameter " + std::to_string(index) +
                                     " is not of type '" + type + "'."));
}

v8::Local<v8::FunctionTemplate> NewInterfaceTemplate(
    v8::Isolate* isolate,
    const char* name,
    v8::FunctionCallback constructor,
    int length) {
  // The template is set up completely before it is handed out, because V8 forbids changing a
  // template once a function has been made from it.
  v8::Local<v8::FunctionTemplate> interface_template =
      v8::FunctionTemplate::New(isolate, constructor);
  interface_template->SetClassName(ToV8String(isolate, name));
  interface_template->SetLength(length);
  interface_template->ReadOnlyPrototype();
  interface_template->InstanceTemplate()->SetInternalFieldCount(1);
  return interface_template;
}

void SetToStringTag(v8::Isolate* isolate,
                    v8::Local<v8::ObjectTemplate> prototype,
                    const char* name) {
  // Combining the two flags gives an int, hence the cast. DontDelete is left out, so the property
  // stays configurable.
  prototype->Set(
      v8::Symbol::GetToStringTag(isolate), ToV8String(isolate, name),
      static_cast<v8::PropertyAttribute>(v8::ReadOnly | v8::DontEnum));
}

v8::Local<v8::Object> NewRecord(v8::Isolate* isolate) {
  // With a null prototype, a lookup that misses ends at the record and gives undefined. Reading
  // "toString", for example, never reaches Object.prototype, where a page could have put a getter.
  return v8::Object::New(isolate, v8::Null(isolate), nullptr, nullptr, 0);
}

v8::Local<v8::Value> RecordField(v8::Local<v8::Context> context,
                                 v8::Local<v8::Object> record,
                                 const char* name) {
  return record->Get(context, ToV8String(context->GetIsolate(), name))
      .ToLocalChecked();
}

void SetRecordField(v8::Local<v8::Context> context,
                    v8::Local<v8::Object> record,
                    const char* name,
                    v8::Local<v8::Value> value) {
  // Neither a setter nor an inherited property can interfere on a record, so a failure here is
  // treated as fatal.
  record->Set(context, ToV8String(context->GetIsolate(), name), value).Check();
}

v8::Local<v8::Object> PrivateRecord(v8::Local<v8::Context> context,
                                    v8::Local<v8::Value> object,
                                    v8::Local<v8::Private> key) {
  if (!object->IsObject())
    return v8::Local<v8::Object>();
  v8::Local<v8::Value> value;
  // A missing private reads as undefined, which fails the IsObject test. Primitives, objects
  // without the key and failed reads therefore all give an empty handle, which callers must test
  // for.
  if (!object.As<v8::Object>()->GetPrivate(context, key).ToLocal(&value) ||
      !value->IsObject()) {
    return v8::Local<v8::Object>();
  }
  return value.As<v8::Object>();
}

v8::Local<v8::Function> NewNamedFunction(v8::Local<v8::Context> context,
                                         v8::FunctionCallback callback,
                                         v8::Local<v8::Value> data,
                                         const char* name,
                                         int length) {
  // kThrow makes "new" on the function a TypeError. |data| comes back to |callback| as
  // info.Data().
  v8::Local<v8::Function> function =
      v8::Function::New(context, callback, data, length,
                        v8::ConstructorBehavior::kThrow)
          .ToLocalChecked();
  function->SetName(ToV8String(context->GetIsolate(), name));
  return function;
}

namespace {

void ReturnData(const v8::FunctionCallbackInfo<v8::Value>& info) {
  // The value was bound when the getter was made, so the receiver does not matter and each read
  // gives the same value.
  info.GetReturnValue().Set(info.Data());
}

// [Replaceable]'s setter: the assigned value becomes an own data property
// of the window (CreateDataProperty, as the bindings' setter does); |data|
// is the attribute's name.
void Replace(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  // Script can take the setter from the property descriptor and call it with no argument or on a
  // primitive; such calls do nothing.
  if (info.Length() < 1 || !info.This()->IsObject())
    return;
  // Works because DefineAttribute leaves the accessor configurable. After a page assigns 5, the
  // name is a plain property holding 5, and neither getter nor setter runs for it again.
  info.This()
      .As<v8::Object>()
      ->CreateDataProperty(isolate->GetCurrentContext(),
                           info.Data().As<v8::String>(), info[0])
      .Check();
}

void DefineAttribute(v8::Local<v8::Context> context,
                     const char* name,
                     v8::Local<v8::Value> value,
                     bool replaceable) {
  v8::Isolate* isolate = context->GetIsolate();
  // Accessor functions carry a prefix in their own name: for "origin" they are "get origin" and
  // "set origin".
  const std::string getter = std::string("get ") + name;
  const std::string setter = std::string("set ") + name;
  v8::Local<v8::String> key = ToV8String(isolate, name);
  // The getter carries the value as its data, the setter the property's name. With an empty setter
  // an assignment is ignored in sloppy code and throws a TypeError in strict code.
  context->Global()->SetAccessorProperty(
      key, NewNamedFunction(context, ReturnData, value, getter.c_str(), 0),
      replaceable ? NewNamedFunction(context, Replace, key, setter.c_str(), 1)
                  : v8::Local<v8::Function>(),
      v8::None);
}

}  // namespace

void DefineReplaceableAttribute(v8::Local<v8::Context> context,
                                const char* name,
                                v8::Local<v8::Value> value) {
  DefineAttribute(context, name, value, true);
}

void DefineReadonlyAttribute(v8::Local<v8::Context> context,
                             const char* name,
                             v8::Local<v8::Value> value) {
  DefineAttribute(context, name, value, false);
}

void InstallPageGlobals(v8::Local<v8::Context> context) {
  // Makes |context| current for all the installers and restores the previous one on return.
  v8::Context::Scope context_scope(context);
  InstallDOMException(context);
  InstallPerformance(context);
  InstallEventTarget(context);
  InstallWindowNames(context);
  InstallTimers(context);
  InstallAbort(context);
  InstallBase64(context);
  InstallStructuredClone(context);
  InstallTextEncoding(context);
  InstallConsole(context);
  InstallLocation(context);
  InstallOrigin(context);
  InstallCrypto(context);
}

}  // namespace internal
}  // namespace cefsim
