// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "v8helpers/trigger_event_callback.h"

#include <string>
#include <utility>

#include "include/base/cef_logging.h"
#include "include/wrapper/cef_helpers.h"
#include "message/trigger_client_event.h"
#include "v8helpers/process_message.h"
#include "v8helpers/send_to_browser.h"

namespace V8Helpers {

void TriggerEventCallback(CefRefPtr<CefFrame> frame,
                          const CefV8ValueList& arguments) {
  CEF_REQUIRE_RENDERER_THREAD();
  DCHECK(frame);
  if (arguments.empty())
    return;
  // Built in full before the frame is asked for anything: converting the
  // arguments runs page script (array getters), which may remove this frame
  // or close its browser, and the route must be the one that holds after it.
  const std::string name(trigger_client_event::kMessageName);
  CefRefPtr<CefProcessMessage> message = CreateProcessMessage(name, arguments);
  SendToBrowser(frame, std::move(message));
}

}  // namespace V8Helpers
