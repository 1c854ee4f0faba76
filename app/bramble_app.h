// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The application object of every process started from this executable.
#ifndef APP_BRAMBLE_APP_H_
#define APP_BRAMBLE_APP_H_

#include "include/cef_app.h"
#include "include/cef_render_process_handler.h"

// Appends the file-access switch in every process and, in render processes,
// installs the page bridge: the "cefExtension" script and the native
// client.TriggerEvent in every script context. It is its own render-process
// handler and keeps no state besides its reference count.
class bramble_app : public CefApp, public CefRenderProcessHandler {
 public:
  bramble_app() = default;
  bramble_app(const bramble_app&) = delete;
  bramble_app& operator=(const bramble_app&) = delete;

  // CefApp:
  void OnBeforeCommandLineProcessing(
      const CefString& process_type,
      CefRefPtr<CefCommandLine> command_line) override;
  CefRefPtr<CefRenderProcessHandler> GetRenderProcessHandler() override;

  // CefRenderProcessHandler:
  void OnWebKitInitialized() override;
  void OnContextCreated(CefRefPtr<CefBrowser> browser,
                        CefRefPtr<CefFrame> frame,
                        CefRefPtr<CefV8Context> context) override;

 private:
  IMPLEMENT_REFCOUNTING(bramble_app);
};

#endif  // APP_BRAMBLE_APP_H_
