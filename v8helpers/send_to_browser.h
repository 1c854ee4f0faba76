// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The one route by which the render process's messages reach the browser.
#ifndef V8HELPERS_SEND_TO_BROWSER_H_
#define V8HELPERS_SEND_TO_BROWSER_H_

#include "include/cef_frame.h"
#include "include/cef_process_message.h"

namespace V8Helpers {

// Sends |message| to the browser process through the main frame of
// |frame|'s browser, also when |frame| is a sub-frame. When that browser has
// no main frame in this process (|frame| is a cross-site sub-frame, whose
// main frame runs in another render process), it goes through |frame|
// itself. A frame without a browser (a detached one) sends nothing.
void SendToBrowser(CefRefPtr<CefFrame> frame,
                   CefRefPtr<CefProcessMessage> message);

}  // namespace V8Helpers

#endif  // V8HELPERS_SEND_TO_BROWSER_H_
