// The CEF objects behind a function or an intercepted object live in a
// record that V8 hands back to every callback. The record goes when V8
// collects the object, or when the engine stops.
#include "cefsim/engine/v8_function.h"

#include "cefsim/engine/engine.h"
#include "cefsim/engine/v8_strings.h"
#include "cefsim/engine/v8_value_impl.h"

namespace cefsim {
namespace internal {
namespace {

class TrackedData : public EngineHandle {
 public:
  // Owned by itself from here on: deleted with |object|.
  void TrackWith(v8::Isolate* isolate, v8::Local<v8::Value> object) {
    AttachToEngine();
    weak_.Reset(isolate, object);
    weak_.SetWeak(this, OnCollected, v8::WeakCallbackType::kParameter);
  }

  // Owned by the engine instead: deleted when it stops.
  void KeepUntilEngineStops() { AttachToEngine(); }

  void OnEngineStopped() override { delete this; }

 protected:
  ~TrackedData() override = default;

 private:
  static void OnCollected(const v8::WeakCallbackInfo<TrackedData>& info) {
    TrackedData* data = info.GetParameter();
    data->weak_.Reset();
    // Releasing CEF objects may run arbitrary code: not in the first pass.
    info.SetSecondPassCallback(
        [](const v8::WeakCallbackInfo<TrackedData>& second) {
          delete second.GetParameter();
        });
  }

  v8::Global<v8::Value> weak_;
};

class FunctionData : public TrackedData {
 public:
  FunctionData(const CefString& name, CefRefPtr<CefV8Handler> handler)
      : name(name), handler(handler) {}

  const CefString name;
  const CefRefPtr<CefV8Handler> handler;
};

class ObjectData : public TrackedData {
 public:
  ObjectData(CefRefPtr<CefV8Accessor> accessor,
             CefRefPtr<CefV8Interceptor> interceptor)
      : accessor(accessor), interceptor(interceptor) {}

  const CefRefPtr<CefV8Accessor> accessor;
  const CefRefPtr<CefV8Interceptor> interceptor;
};

v8::Local<v8::Private> FunctionKey(v8::Isolate* isolate) {
  return v8::Private::ForApi(isolate, ToV8String(isolate, "cefsim::handler"));
}

template <typename T>
T* Unwrap(v8::Local<v8::Value> data) {
  if (data.IsEmpty() || !data->IsExternal())
    return nullptr;
  return static_cast<T*>(data.As<v8::External>()->Value());
}

// What a handler or an interceptor answered: its exception text thrown as an
// Error, else its value returned, else nothing set.
template <typename Info>
void Answer(const Info& info,
            const CefString& exception,
            const CefRefPtr<CefV8Value>& retval) {
  v8::Isolate* isolate = info.GetIsolate();
  if (!exception.empty()) {
    isolate->ThrowException(
        v8::Exception::Error(ToV8String(isolate, exception)));
    return;
  }
  V8ValueImpl* result = AsValueImpl(retval);
  v8::Local<v8::Value> value;
  if (result && result->IsValid())
    value = result->ToV8(isolate);
  if (!value.IsEmpty())
    info.GetReturnValue().Set(value);
}

// New values for the receiver and every argument, then Execute with the
// function's name; an exception text throws an Error.
void CallHandler(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  FunctionData* data = Unwrap<FunctionData>(info.Data());
  info.GetReturnValue().SetUndefined();
  if (!data || !data->handler)
    return;
  CefV8ValueList arguments;
  arguments.reserve(info.Length());
  for (int i = 0; i < info.Length(); ++i)
    arguments.push_back(V8ValueImpl::FromV8(context, info[i]));
  CefRefPtr<CefV8Value> receiver = V8ValueImpl::FromV8(context, info.This());
  CefRefPtr<CefV8Value> retval;
  CefString exception;
  CefRefPtr<CefV8Handler> handler = data->handler;
  if (handler->Execute(data->name, receiver, arguments, retval, exception))
    Answer(info, exception, retval);
}

CefString KeyOf(v8::Isolate* isolate, v8::Local<v8::Name> property) {
  return FromV8String(isolate, property.As<v8::String>());
}

int KeyOf(v8::Isolate*, uint32_t index) {
  return static_cast<int>(index);
}

ObjectData* DataOf(const v8::PropertyCallbackInfo<v8::Value>& info) {
  ObjectData* data = Unwrap<ObjectData>(info.Data());
  return data && data->interceptor ? data : nullptr;
}

template <typename Key>
void InterceptGet(Key property,
                  const v8::PropertyCallbackInfo<v8::Value>& info) {
  ObjectData* data = DataOf(info);
  if (!data)
    return;
  v8::Isolate* isolate = info.GetIsolate();
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  CefRefPtr<CefV8Value> object = V8ValueImpl::FromV8(context, info.This());
  CefRefPtr<CefV8Value> retval;
  CefString exception;
  CefRefPtr<CefV8Interceptor> interceptor = data->interceptor;
  interceptor->Get(KeyOf(isolate, property), object, retval, exception);
  Answer(info, exception, retval);
}

template <typename Key>
void InterceptSet(Key property,
                  v8::Local<v8::Value> value,
                  const v8::PropertyCallbackInfo<v8::Value>& info) {
  ObjectData* data = DataOf(info);
  if (!data)
    return;
  v8::Isolate* isolate = info.GetIsolate();
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  CefRefPtr<CefV8Value> object = V8ValueImpl::FromV8(context, info.This());
  CefRefPtr<CefV8Value> new_value = V8ValueImpl::FromV8(context, value);
  CefString exception;
  CefRefPtr<CefV8Interceptor> interceptor = data->interceptor;
  interceptor->Set(KeyOf(isolate, property), object, new_value, exception);
  if (!exception.empty()) {
    isolate->ThrowException(
        v8::Exception::Error(ToV8String(isolate, exception)));
  }
}

}  // namespace

CefRefPtr<CefV8Value> MakeFunction(v8::Local<v8::Context> context,
                                   const CefString& name,
                                   CefRefPtr<CefV8Handler> handler) {
  if (!handler)
    return nullptr;
  v8::Isolate* isolate = context->GetIsolate();
  auto* data = new FunctionData(name, handler);
  v8::Local<v8::External> external = v8::External::New(isolate, data);
  // Not through a FunctionTemplate: V8 caches what a template makes for as
  // long as the isolate lives, and the handler must go with its function.
  v8::Local<v8::Function> function;
  if (!v8::Function::New(context, CallHandler, external).ToLocal(&function)) {
    delete data;
    return nullptr;
  }
  function->SetName(ToV8String(isolate, name));
  function->SetPrivate(context, FunctionKey(isolate), external).Check();
  data->TrackWith(isolate, function);
  return V8ValueImpl::FromV8(context, function, true);
}

v8::Local<v8::FunctionTemplate> MakeNativeFunctionTemplate(
    v8::Isolate* isolate,
    const CefString& name,
    CefRefPtr<CefV8Handler> handler) {
  // The functions V8 makes from an extension's template live as long as the
  // isolate; so does their data, as CEF keeps the handler until the process
  // ends.
  auto* data = new FunctionData(name, handler);
  data->KeepUntilEngineStops();
  return v8::FunctionTemplate::New(isolate, CallHandler,
                                   v8::External::New(isolate, data));
}

CefRefPtr<CefV8Value> MakeObject(v8::Local<v8::Context> context,
                                 CefRefPtr<CefV8Accessor> accessor,
                                 CefRefPtr<CefV8Interceptor> interceptor) {
  v8::Isolate* isolate = context->GetIsolate();
  if (!accessor && !interceptor)
    return V8ValueImpl::FromV8(context, v8::Object::New(isolate), true);
  auto* data = new ObjectData(accessor, interceptor);
  v8::Local<v8::External> external = v8::External::New(isolate, data);
  v8::Local<v8::ObjectTemplate> object_template =
      v8::ObjectTemplate::New(isolate);
  if (interceptor) {
    object_template->SetHandler(v8::NamedPropertyHandlerConfiguration(
        InterceptGet<v8::Local<v8::Name>>, InterceptSet<v8::Local<v8::Name>>,
        nullptr, nullptr, nullptr, external,
        v8::PropertyHandlerFlags::kOnlyInterceptStrings));
    object_template->SetHandler(v8::IndexedPropertyHandlerConfiguration(
        InterceptGet<uint32_t>, InterceptSet<uint32_t>, nullptr, nullptr,
        nullptr, external));
  }
  v8::Local<v8::Object> object;
  if (!object_template->NewInstance(context).ToLocal(&object)) {
    delete data;
    return nullptr;
  }
  data->TrackWith(isolate, object);
  return V8ValueImpl::FromV8(context, object, true);
}

CefRefPtr<CefV8Handler> HandlerOfFunction(v8::Local<v8::Context> context,
                                          v8::Local<v8::Object> function) {
  v8::Local<v8::Value> external;
  if (!function->GetPrivate(context, FunctionKey(context->GetIsolate()))
           .ToLocal(&external)) {
    return nullptr;
  }
  FunctionData* data = Unwrap<FunctionData>(external);
  return data ? data->handler : nullptr;
}

}  // namespace internal
}  // namespace cefsim
