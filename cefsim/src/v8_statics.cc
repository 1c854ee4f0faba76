// The static entry points of cef_v8.h over JavaScriptCore. Objects, arrays
// and functions need an entered context.
#include "include/cef_v8.h"
#include "jsc_strings.h"
#include "v8_context_impl.h"
#include "v8_exception_impl.h"
#include "v8_function.h"
#include "v8_value_impl.h"

using cefsim::internal::ContextScope;
using cefsim::internal::CurrentContext;
using cefsim::internal::V8ContextImpl;
using cefsim::internal::V8ValueImpl;

CefRefPtr<CefV8Context> CefV8Context::GetCurrentContext() {
  return CurrentContext();
}

// Gives the same context as GetCurrentContext; no distinction between entered and current is kept
// here.
CefRefPtr<CefV8Context> CefV8Context::GetEnteredContext() {
  return CurrentContext();
}

bool CefV8Context::InContext() {
  return CurrentContext() != nullptr;
}

// This and the other primitive factories below work without an entered context, because the value
// is held in C++ until ToScript converts it for a particular world.
CefRefPtr<CefV8Value> CefV8Value::CreateUndefined() {
  return V8ValueImpl::MakeUndefined();
}

CefRefPtr<CefV8Value> CefV8Value::CreateNull() {
  return V8ValueImpl::MakeNull();
}

CefRefPtr<CefV8Value> CefV8Value::CreateBool(bool value) {
  return V8ValueImpl::MakeBool(value);
}

CefRefPtr<CefV8Value> CefV8Value::CreateInt(int32 value) {
  return V8ValueImpl::MakeInt(value);
}

CefRefPtr<CefV8Value> CefV8Value::CreateUInt(uint32 value) {
  return V8ValueImpl::MakeUInt(value);
}

CefRefPtr<CefV8Value> CefV8Value::CreateDouble(double value) {
  return V8ValueImpl::MakeDouble(value);
}

CefRefPtr<CefV8Value> CefV8Value::CreateString(const CefString& value) {
  return V8ValueImpl::MakeString(value);
}

CefRefPtr<CefV8Value> CefV8Value::CreateObject(
    CefRefPtr<CefV8Accessor> accessor,
    CefRefPtr<CefV8Interceptor> interceptor) {
  V8ContextImpl* context = CurrentContext();
  if (!context)
    return nullptr;
  return cefsim::internal::MakeObject(context, accessor, interceptor);
}

// Gives null when no context is entered or its engine handle is gone. A zero or negative length
// gives an empty array.
CefRefPtr<CefV8Value> CefV8Value::CreateArray(int length) {
  V8ContextImpl* context = CurrentContext();
  if (!context || !context->js())
    return nullptr;
  JSContextRef js = context->js();
  ContextScope scope(context);
  JSObjectRef array = JSObjectMakeArray(js, 0, nullptr, nullptr);
  if (!array)
    return nullptr;
  // The array is made empty and then stretched through its "length" property, so CreateArray(3)
  // reports a length of 3 but has no elements, and reading index 0 gives undefined.
  if (length > 0) {
    cefsim::internal::ScopedJSString key("length");
    JSObjectSetProperty(js, array, key.get(), JSValueMakeNumber(js, length),
                        kJSPropertyAttributeNone, nullptr);
  }
  // Marks the array as user-created, which IsUserCreated reports. Arrays that arrive from scripts
  // keep the default of false.
  return V8ValueImpl::FromScript(context, array, true);
}

CefRefPtr<CefV8Value> CefV8Value::CreateFunction(
    const CefString& name,
    CefRefPtr<CefV8Handler> handler) {
  V8ContextImpl* context = CurrentContext();
  if (!context)
    return nullptr;
  return cefsim::internal::MakeFunction(context, name, handler);
}

// Null means that there was no usable context; with a context the result comes from StackTraceOf,
// which may hold no frames. The error is only made for its stack and is never thrown.
CefRefPtr<CefV8StackTrace> CefV8StackTrace::GetCurrent(int frame_limit) {
  V8ContextImpl* context = CurrentContext();
  if (!context || !context->js())
    return nullptr;
  // An Error made now carries the script stack of this moment.
  JSValueRef error = JSObjectMakeError(context->js(), 0, nullptr, nullptr);
  return cefsim::internal::StackTraceOf(context->js(), error, frame_limit);
}
