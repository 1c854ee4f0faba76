// The native side of client.TriggerEvent: a page event to the browser.
#ifndef V8HELPERS_CLIENT_EVENT_H_
#define V8HELPERS_CLIENT_EVENT_H_

#include "include/cef_frame.h"
#include "include/cef_v8.h"
#include "message/trigger_client_event.h"

namespace V8Helpers {

// Name of the one process message this executable sends.
inline constexpr const auto& kTriggerClientEventMessage =
    trigger_client_event::kMessageName;

// Sends "TriggerClientEvent" built from |arguments| to the browser process
// through the main frame of |frame|'s browser, also when |frame| is a
// sub-frame. When that browser has no main frame in this process (|frame| is
// a cross-site sub-frame, whose main frame runs in another render process),
// the message goes through |frame| itself. A call without arguments sends
// nothing, and neither does a frame without a browser (a detached one).
void TriggerEventCallback(CefRefPtr<CefFrame> frame,
                          const CefV8ValueList& arguments);

}  // namespace V8Helpers

#endif  // V8HELPERS_CLIENT_EVENT_H_
