#include "v8helpers/client_event.h"

#include <utility>

#include "include/base/cef_logging.h"
#include "include/cef_browser.h"
#include "v8helpers/process_message.h"

namespace V8Helpers {

void TriggerEventCallback(CefRefPtr<CefFrame> frame,
                          const CefV8ValueList& arguments) {
  DCHECK(frame);
  if (arguments.empty())
    return;
  // Built in full before the frame is asked for anything: converting the
  // arguments runs page script (array getters), which may remove this frame
  // or close its browser, and the route must be the one that holds after it.
  CefRefPtr<CefProcessMessage> message =
      CreateProcessMessage(kTriggerClientEventMessage, arguments);
  CefRefPtr<CefBrowser> browser = frame->GetBrowser();
  if (!browser)
    return;
  // A cross-site sub-frame's process has the main frame only as a remote
  // frame, and CEF gives no CefFrame for that.
  CefRefPtr<CefFrame> through = browser->GetMainFrame();
  if (!through)
    through = frame;
  through->SendProcessMessage(PID_BROWSER, std::move(message));
}

}  // namespace V8Helpers
