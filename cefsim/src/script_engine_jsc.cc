/*
 * Implements the script engine interface on JavaScriptCore. A new context first runs the
 * registered extensions through the same RunScript that serves other code, and release invalidates
 * it. The engine-wide start, stop and stack-size calls do nothing here.
 */
#include "cefsim/extensions.h"
#include "jsc_strings.h"
#include "script_engine.h"
#include "utf.h"
#include "v8_context_impl.h"

namespace cefsim {
namespace internal {

void StartScriptEngine() {}

void StopScriptEngine() {}

void SetUncaughtExceptionStackSize(int /*frames*/) {}

CefRefPtr<CefV8Context> CreateScriptContext(Frame* frame, ScriptHost* host) {
  CefRefPtr<CefV8Context> context = new V8ContextImpl(frame, host);
  // Runs in registration order, so a later extension can use what an earlier one defined. A
  // throwing extension does not stop the loop, as its result is dropped.
  for (const Extension& extension : RegisteredExtensions())
    RunScript(context, extension.code, extension.name, 1);
  return context;
}

void ReleaseScriptContext(CefRefPtr<CefV8Context> context) {
  if (V8ContextImpl* impl = AsContextImpl(context))
    impl->Invalidate();
}

ScriptResult RunScript(CefRefPtr<CefV8Context> context,
                       const CefString& code,
                       const CefString& script_url,
                       int start_line) {
  ScriptResult result;
  V8ContextImpl* impl = AsContextImpl(context);
  if (!impl || !impl->IsValid()) {
    result.exception = "no script context";
    return result;
  }
  // Held until return: converting and reporting still need the world, which an Invalidate during
  // the script would otherwise destroy.
  ContextScope scope(impl);
  JSValueRef exception = nullptr;
  JSValueRef value = impl->Evaluate(code, script_url, start_line, &exception);
  if (exception) {
    CefString text;
    if (!ToCefString(impl->js(), exception, &text))
      text = CefString(u"exception");
    result.exception = "Uncaught " + ToUtf8(text);
    impl->ReportUncaught(exception, code, script_url, start_line);
    return result;
  }
  result.ok = true;
  CefString text;
  // A value that cannot be turned into text still counts as success; only the text is left unset.
  if (ToCefString(impl->js(), value, &text))
    result.value = ToUtf8(text);
  return result;
}

}  // namespace internal
}  // namespace cefsim
