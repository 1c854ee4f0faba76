// Delivering an event to a page: the script that runs uCef.callFunction with
// the event's JSON call text.
#ifndef HOSTKIT_CALL_FUNCTION_SCRIPT_H_
#define HOSTKIT_CALL_FUNCTION_SCRIPT_H_

#include <string>

#include "hostkit/client_event_decoder.h"
#include "include/cef_frame.h"
#include "include/cef_values.h"

namespace hostkit {

// A script, or why it could not be made.
struct CallScript {
  CefString script;   // Empty when |error| is set.
  std::string error;  // Empty on success.

  bool ok() const { return error.empty(); }
};

// uCef.callFunction("<call text>"); for the event, with the call text
// embedded as a string literal, so names and arguments reach the page's
// callbacks as data whatever they contain. Ready for
// CefFrame::ExecuteJavaScript. Fails for arguments that have no JSON form
// (binary values, nesting deeper than kMaxNestingDepth), for a list that is
// no longer valid (a reference kept past its message), and for a script
// longer than bridge_bounds::kMaxScriptUnits, which no frame can take: CEF
// sends it to the renderer in one IPC message, and Chromium's IPC limits
// one to 128 MiB (message/bounds.h). The escaping can make the script up
// to seven times as long as the arguments' text.
CallScript BuildCallFunctionScript(const CefString& event_name,
                                   CefRefPtr<CefListValue> arguments);
// The same for a received event's arguments, read in place.
CallScript BuildCallFunctionScript(const CefString& event_name,
                                   const EventArguments& arguments);

// Builds the script and runs it in |frame|. Returns the error (also for a
// frame that is no longer valid, where CEF runs nothing), or an empty string
// once the script has been handed to the frame.
std::string DeliverEvent(CefRefPtr<CefFrame> frame,
                         const CefString& event_name,
                         CefRefPtr<CefListValue> arguments);
std::string DeliverEvent(CefRefPtr<CefFrame> frame,
                         const CefString& event_name,
                         const EventArguments& arguments);

}  // namespace hostkit

#endif  // HOSTKIT_CALL_FUNCTION_SCRIPT_H_
