// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "v8helpers/send_to_browser.h"

#include <utility>

#include "include/base/cef_logging.h"
#include "include/cef_browser.h"

namespace V8Helpers {

void SendToBrowser(CefRefPtr<CefFrame> frame,
                   CefRefPtr<CefProcessMessage> message) {
  DCHECK(frame);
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
