// Script functions that call a CefV8Handler, and objects whose properties a
// CefV8Interceptor answers.
#ifndef CEFSIM_ENGINE_V8_FUNCTION_H_
#define CEFSIM_ENGINE_V8_FUNCTION_H_

#include <v8.h>

#include "include/cef_v8.h"

namespace cefsim {
namespace internal {

// In the current context. The function holds |handler| as long as the
// function object lives, as CEF's does.
CefRefPtr<CefV8Value> MakeFunction(v8::Local<v8::Context> context,
                                   const CefString& name,
                                   CefRefPtr<CefV8Handler> handler);

// What an extension's `native function NAME();` becomes: calls |handler| as
// NAME, as functions from MakeFunction do.
v8::Local<v8::FunctionTemplate> MakeNativeFunctionTemplate(
    v8::Isolate* isolate,
    const CefString& name,
    CefRefPtr<CefV8Handler> handler);

// A plain object when |interceptor| is null; the accessor is kept with the
// object, as CEF keeps it, but consulted only by calls this stand-in lacks.
CefRefPtr<CefV8Value> MakeObject(v8::Local<v8::Context> context,
                                 CefRefPtr<CefV8Accessor> accessor,
                                 CefRefPtr<CefV8Interceptor> interceptor);

// The handler of a function made by MakeFunction; null for any other.
CefRefPtr<CefV8Handler> HandlerOfFunction(v8::Local<v8::Context> context,
                                          v8::Local<v8::Object> function);

}  // namespace internal
}  // namespace cefsim

#endif  // CEFSIM_ENGINE_V8_FUNCTION_H_
