// Script functions that call a CefV8Handler, and objects with an interceptor.
#ifndef CEFSIM_SRC_V8_FUNCTION_H_
#define CEFSIM_SRC_V8_FUNCTION_H_

#include <JavaScriptCore/JavaScript.h>

#include "include/cef_v8.h"
#include "v8_context_impl.h"

namespace cefsim {
namespace internal {

// The function holds |handler| until the script engine finalizes it.
CefRefPtr<CefV8Value> MakeFunction(V8ContextImpl* context,
                                   const CefString& name,
                                   CefRefPtr<CefV8Handler> handler);

// A plain object when both are null; otherwise the object holds them until it
// is finalized and consults |interceptor| for every named and indexed access.
CefRefPtr<CefV8Value> MakeObject(V8ContextImpl* context,
                                 CefRefPtr<CefV8Accessor> accessor,
                                 CefRefPtr<CefV8Interceptor> interceptor);

// Name and handler of a function made by MakeFunction; false for any other.
bool GetNativeFunction(JSContextRef ctx,
                       JSValueRef value,
                       CefString* name,
                       CefRefPtr<CefV8Handler>* handler);

}  // namespace internal
}  // namespace cefsim

#endif  // CEFSIM_SRC_V8_FUNCTION_H_
