// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "hostkit/call_function_script.h"

#include <utility>

#include "hostkit/json_call_text.h"
#include "message/bounds.h"

namespace hostkit {

namespace {

CallScript BuildScript(const CefString& event_name,
                       CefRefPtr<CefListValue> arguments,
                       size_t first) {
  CallScript result;
  // A reference kept past its message reads as empty: that would be an event
  // with no arguments instead of the ones it had.
  if (arguments && !arguments->IsValid()) {
    result.error =
        "the argument list is no longer valid (a list from a message is valid "
        "only while the message is)";
    return result;
  }
  // Written once, in the UTF-16 that CefString holds: no JSON text, ASCII
  // literal and conversion in between.
  JsonText script = BuildCallTextScript(event_name, arguments, first,
                                        u"uCef.callFunction(\"", u"\");");
  if (!script.ok()) {
    result.error = std::move(script.error);
    return result;
  }
  if (script.text.size() > bridge_bounds::kMaxScriptUnits) {
    result.error = "the script is " + std::to_string(script.text.size()) +
                   " UTF-16 units, more than the " +
                   std::to_string(bridge_bounds::kMaxScriptUnits) +
                   " that CEF can send to a frame";
    return result;
  }
  result.script = CefString(script.text);
  return result;
}

// The frame is checked first, so no JSON text is built for one that cannot run it.
std::string Deliver(CefRefPtr<CefFrame> frame,
                    const CefString& event_name,
                    CefRefPtr<CefListValue> arguments,
                    size_t first) {
  if (!frame)
    return "no frame";
  // CEF runs nothing in a frame that is gone.
  if (!frame->IsValid())
    return "the frame is no longer valid";
  CallScript call = BuildScript(event_name, arguments, first);
  if (!call.ok())
    return call.error;
  // The frame's own URL is given as the script's source. The call returns nothing, so an exception
  // in the page does not show in the returned string.
  frame->ExecuteJavaScript(call.script, frame->GetURL(), 0);
  return std::string();
}

}  // namespace

CallScript BuildCallFunctionScript(const CefString& event_name,
                                   CefRefPtr<CefListValue> arguments) {
  return BuildScript(event_name, arguments, 0);
}

CallScript BuildCallFunctionScript(const CefString& event_name,
                                   const EventArguments& arguments) {
  // For a decoded message [name, 2, "a", "b"], first() is 2, so only "a" and "b" become arguments.
  return BuildScript(event_name, arguments.list(), arguments.first());
}

std::string DeliverEvent(CefRefPtr<CefFrame> frame,
                         const CefString& event_name,
                         CefRefPtr<CefListValue> arguments) {
  return Deliver(frame, event_name, arguments, 0);
}

std::string DeliverEvent(CefRefPtr<CefFrame> frame,
                         const CefString& event_name,
                         const EventArguments& arguments) {
  return Deliver(frame, event_name, arguments.list(), arguments.first());
}

}  // namespace hostkit
