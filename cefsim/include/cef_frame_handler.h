// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Frame life-cycle notifications, on the browser process's UI thread. Of
// CEF 108's CefFrameHandler the stand-in has OnFrameDetached only; the
// others are left out.
#ifndef CEF_INCLUDE_CEF_FRAME_HANDLER_H_
#define CEF_INCLUDE_CEF_FRAME_HANDLER_H_

#include "include/cef_base.h"
#include "include/cef_browser.h"
#include "include/cef_frame.h"

class CefFrameHandler : public virtual CefBaseRefCounted {
 public:
  // |frame| lost its renderer and will be destroyed: IsValid() is false for
  // it from now on. When the browser is destroyed this comes after
  // CefLifeSpanHandler::OnBeforeClose, for every frame but the main frame,
  // and IsValid() is false for |browser| too.
  virtual void OnFrameDetached(CefRefPtr<CefBrowser> browser,
                               CefRefPtr<CefFrame> frame) {}
};

#endif  // CEF_INCLUDE_CEF_FRAME_HANDLER_H_
