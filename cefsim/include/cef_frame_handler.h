// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Frame life-cycle notifications, on the browser process's UI thread, in
// CEF 108's order. A new browser: OnFrameCreated and OnMainFrameChanged
// (null to the main frame), CefLifeSpanHandler::OnAfterCreated, then
// OnFrameAttached for the main frame and each sub-frame made after it. A
// main frame replaced by a cross-process navigation: OnFrameCreated and
// OnFrameAttached for the new one, OnFrameDetached for the old document's
// frames, sub-frames first, then OnMainFrameChanged(old, new). A browser
// destroyed: CefLifeSpanHandler::OnBeforeClose, OnFrameDetached for every
// frame, sub-frames first, then OnMainFrameChanged(main, null).
#ifndef CEF_INCLUDE_CEF_FRAME_HANDLER_H_
#define CEF_INCLUDE_CEF_FRAME_HANDLER_H_

#include "include/cef_base.h"
#include "include/cef_browser.h"
#include "include/cef_frame.h"

class CefFrameHandler : public virtual CefBaseRefCounted {
 public:
  // The first notification that names |frame|.
  virtual void OnFrameCreated(CefRefPtr<CefBrowser> browser,
                              CefRefPtr<CefFrame> frame) {}

  // |frame| is connected to its renderer: what is sent through it now
  // arrives. |reattached| is for a frame back from the back-forward cache,
  // which the stand-in does not have: always false here.
  virtual void OnFrameAttached(CefRefPtr<CefBrowser> browser,
                               CefRefPtr<CefFrame> frame,
                               bool reattached) {}

  // |frame| lost its renderer and will be destroyed: IsValid() is false for
  // it from now on. When the browser is destroyed this comes after
  // CefLifeSpanHandler::OnBeforeClose, and IsValid() is false for |browser|
  // too.
  virtual void OnFrameDetached(CefRefPtr<CefBrowser> browser,
                               CefRefPtr<CefFrame> frame) {}

  // The browser's main frame object changed: |old_frame| null when it gets
  // its first, |new_frame| null when the browser is destroyed, both set for
  // a main frame replaced by a navigation to another render process. After
  // OnFrameCreated for |new_frame| and OnFrameDetached for |old_frame|.
  virtual void OnMainFrameChanged(CefRefPtr<CefBrowser> browser,
                                  CefRefPtr<CefFrame> old_frame,
                                  CefRefPtr<CefFrame> new_frame) {}
};

#endif  // CEF_INCLUDE_CEF_FRAME_HANDLER_H_
