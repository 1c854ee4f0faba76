// CefV8Exception and CefV8StackTrace built from JavaScriptCore exceptions and
// their "stack" text.
#ifndef CEFSIM_SRC_V8_EXCEPTION_IMPL_H_
#define CEFSIM_SRC_V8_EXCEPTION_IMPL_H_

#include <JavaScriptCore/JavaScript.h>

#include "include/cef_v8.h"

namespace cefsim {
namespace internal {

// |code|, |script_url| and |start_line| describe the script that was running,
// when known, for the source line and a missing resource name.
CefRefPtr<CefV8Exception> MakeException(JSContextRef ctx,
                                        JSValueRef exception,
                                        const CefString& code,
                                        const CefString& script_url,
                                        int start_line);

// The frames of the exception's "stack" (empty when it has none), at most
// |frame_limit| of them.
CefRefPtr<CefV8StackTrace> StackTraceOf(JSContextRef ctx,
                                        JSValueRef exception,
                                        int frame_limit);

}  // namespace internal
}  // namespace cefsim

#endif  // CEFSIM_SRC_V8_EXCEPTION_IMPL_H_
