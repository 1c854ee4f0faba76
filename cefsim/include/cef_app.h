// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The application object and the process entry of every CEF process.
#ifndef CEF_INCLUDE_CEF_APP_H_
#define CEF_INCLUDE_CEF_APP_H_

#include "include/cef_base.h"
#include "include/cef_browser_process_handler.h"
#include "include/cef_command_line.h"
#include "include/cef_render_process_handler.h"
#include "include/cef_resource_bundle_handler.h"
#include "include/cef_scheme.h"
#include "include/internal/cef_main_args.h"
#include "include/internal/cef_types_wrappers.h"

class CefApp;

// Runs a subprocess to its end and returns its exit code; returns -1 at once,
// calling nothing, when the command line names no process type.
int CefExecuteProcess(const CefMainArgs& args,
                      CefRefPtr<CefApp> application,
                      void* windows_sandbox_info);

// The browser process. CefInitialize reads |settings| (see cef_settings_t),
// calls the application's OnBeforeCommandLineProcessing with an empty
// process type, then OnContextInitialized. False when called twice, or when
// |settings| ask for what the stand-in cannot do (a multi-threaded message
// loop or an external message pump).
bool CefInitialize(const CefMainArgs& args,
                   const CefSettings& settings,
                   CefRefPtr<CefApp> application,
                   void* windows_sandbox_info);
// Ends the render processes; every browser should be closed by then.
void CefShutdown();
// One round of the message loop: the tasks posted so far and what the
// render processes sent.
void CefDoMessageLoopWork();
// Runs the message loop on the calling thread until CefQuitMessageLoop.
void CefRunMessageLoop();
void CefQuitMessageLoop();

class CefApp : public virtual CefBaseRefCounted {
 public:
  virtual void OnBeforeCommandLineProcessing(
      const CefString& process_type,
      CefRefPtr<CefCommandLine> command_line) {}
  virtual void OnRegisterCustomSchemes(
      CefRawPtr<CefSchemeRegistrar> registrar) {}
  virtual CefRefPtr<CefResourceBundleHandler> GetResourceBundleHandler() {
    return nullptr;
  }
  virtual CefRefPtr<CefBrowserProcessHandler> GetBrowserProcessHandler() {
    return nullptr;
  }
  virtual CefRefPtr<CefRenderProcessHandler> GetRenderProcessHandler() {
    return nullptr;
  }
};

#endif  // CEF_INCLUDE_CEF_APP_H_
