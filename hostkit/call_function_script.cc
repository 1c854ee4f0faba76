#include "hostkit/call_function_script.h"

#include <utility>

#include "hostkit/json_call_text.h"
#include "hostkit/script_string_literal.h"

namespace hostkit {

CallScript BuildCallFunctionScript(const CefString& event_name,
                                   CefRefPtr<CefListValue> arguments) {
  CallScript result;
  JsonText call_text = BuildCallText(event_name, arguments);
  if (!call_text.ok()) {
    result.error = std::move(call_text.error);
    return result;
  }
  // The literal is ASCII, so the UTF-8 conversion keeps it unit for unit.
  result.script = CefString("uCef.callFunction(" +
                            ToScriptStringLiteral(call_text.text) + ");");
  return result;
}

std::string DeliverEvent(CefRefPtr<CefFrame> frame,
                         const CefString& event_name,
                         CefRefPtr<CefListValue> arguments) {
  if (!frame)
    return "no frame";
  CallScript call = BuildCallFunctionScript(event_name, arguments);
  if (!call.ok())
    return call.error;
  frame->ExecuteJavaScript(call.script, frame->GetURL(), 0);
  return std::string();
}

}  // namespace hostkit
