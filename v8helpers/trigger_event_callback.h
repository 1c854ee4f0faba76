// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The native side of client.TriggerEvent: a page event to the browser.
#ifndef V8HELPERS_TRIGGER_EVENT_CALLBACK_H_
#define V8HELPERS_TRIGGER_EVENT_CALLBACK_H_

#include "include/cef_frame.h"
#include "include/cef_v8.h"

namespace V8Helpers {

// Sends "TriggerClientEvent" built from |arguments| to the browser process
// by SendToBrowser's route (send_to_browser.h). A call without arguments
// sends nothing.
void TriggerEventCallback(CefRefPtr<CefFrame> frame,
                          const CefV8ValueList& arguments);

}  // namespace V8Helpers

#endif  // V8HELPERS_TRIGGER_EVENT_CALLBACK_H_
