// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Gives a new script context its global `client` object.
#ifndef V8HELPERS_CONTEXT_SETUP_H_
#define V8HELPERS_CONTEXT_SETUP_H_

#include "include/cef_frame.h"
#include "include/cef_v8.h"

namespace V8Helpers {

// Sets `client` on the context's global object: a new object whose one
// property, TriggerEvent, dispatches to TriggerEventCallback through a new
// handler for |frame|. Nothing is kept: the function holds the handler, the
// handler holds the frame. |context| must be entered.
void SetUpScriptContext(CefRefPtr<CefFrame> frame,
                        CefRefPtr<CefV8Context> context);

}  // namespace V8Helpers

#endif  // V8HELPERS_CONTEXT_SETUP_H_
