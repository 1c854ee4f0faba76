// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The browser-process side of the bridge in a CEF host: the application
// object for CefInitialize and the client for CefBrowserHost::CreateBrowser.
#ifndef HOSTKIT_EXAMPLES_HOST_CLIENT_H_
#define HOSTKIT_EXAMPLES_HOST_CLIENT_H_

#include <string>

#include "hostkit/call_function_script.h"
#include "hostkit/client_event_dispatcher.h"
#include "include/base/cef_logging.h"
#include "include/cef_app.h"
#include "include/cef_client.h"

class HostApp : public CefApp {
 public:
  // Chromium reads --allow-file-access-from-files here, in the browser
  // process, not in renderers: the subprocess's copy of the switch alone
  // does not let file:// pages read files.
  void OnBeforeCommandLineProcessing(
      const CefString& process_type,
      CefRefPtr<CefCommandLine> command_line) override {
    if (process_type.empty())  // The browser process.
      command_line->AppendSwitch("allow-file-access-from-files");
  }

 private:
  IMPLEMENT_REFCOUNTING(HostApp);
};

// Made on the UI thread (in CefBrowserProcessHandler::OnContextInitialized,
// say), like the dispatcher it holds.
class HostClient : public CefClient {
 public:
  HostClient() {
    // uCef.triggerEvent("chat", [...]) in a page lands here; the frame is
    // the page's main frame, or the sub-frame itself when it is cross-site
    // (the main frame is in another process). This one sends the arguments
    // straight back to the page's uCef.addEvent("chat", ...) callbacks.
    events_.SetHandler("chat", [](CefRefPtr<CefFrame> frame,
                                  const hostkit::ClientEvent& event) {
      std::string error = hostkit::DeliverEvent(frame, "chat", event.arguments);
      if (!error.empty())
        LOG(WARNING) << error;
    });
    // Unknown event names, malformed messages and handlers that threw.
    // Without this they are printed to standard error.
    events_.SetProblemHandler([](CefRefPtr<CefFrame>,
                                 const hostkit::DispatchProblem& problem) {
      LOG(WARNING) << problem.event_name.ToString() << ": " << problem.detail;
    });
  }

  // CEF calls this on the UI thread, where the dispatcher must be used.
  bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser,
                                CefRefPtr<CefFrame> frame,
                                CefProcessId source_process,
                                CefRefPtr<CefProcessMessage> message) override {
    return events_.OnProcessMessageReceived(browser, frame, source_process,
                                            message);
  }

 private:
  hostkit::ClientEventDispatcher events_;
  IMPLEMENT_REFCOUNTING(HostClient);
};

// An event the host starts itself, at any time, from any thread.
inline void SendNews(CefRefPtr<CefBrowser> browser) {
  CefRefPtr<CefListValue> args = CefListValue::Create();
  args->SetString(0, "hello");
  args->SetInt(1, 42);
  std::string error =
      hostkit::DeliverEvent(browser->GetMainFrame(), "news", args);
  if (!error.empty())
    LOG(WARNING) << error;
}

#endif  // HOSTKIT_EXAMPLES_HOST_CLIENT_H_
