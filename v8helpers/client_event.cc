#include "v8helpers/client_event.h"

#include "include/cef_browser.h"
#include "v8helpers/process_message.h"

namespace V8Helpers {

const char kTriggerClientEventMessage[] = "TriggerClientEvent";

void TriggerEventCallback(CefRefPtr<CefFrame> frame,
                          const CefV8ValueList& arguments) {
  if (arguments.empty())
    return;
  // Built in full before the frame is asked for anything.
  CefRefPtr<CefProcessMessage> message =
      CreateProcessMessage(kTriggerClientEventMessage, arguments);
  CefRefPtr<CefBrowser> browser = frame->GetBrowser();
  if (!browser)
    return;
  CefRefPtr<CefFrame> main_frame = browser->GetMainFrame();
  if (!main_frame)
    return;
  main_frame->SendProcessMessage(PID_BROWSER, message);
}

}  // namespace V8Helpers
