// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// A client that answers the page's requests (script/requests.js) through the
// kit's request router, and hands every other event to its dispatcher.
#ifndef HOSTKIT_EXAMPLES_REQUEST_CLIENT_H_
#define HOSTKIT_EXAMPLES_REQUEST_CLIENT_H_

#include <utility>
#include <vector>

#include "hostkit/client_event_dispatcher.h"
#include "hostkit/request_router.h"
#include "include/base/cef_logging.h"
#include "include/cef_client.h"
#include "include/cef_frame_handler.h"
#include "include/cef_life_span_handler.h"
#include "include/cef_load_handler.h"
#include "include/cef_request_handler.h"

// Made on the UI thread, like the router and the dispatcher it holds.
class RequestClient : public CefClient,
                      public CefFrameHandler,
                      public CefLifeSpanHandler,
                      public CefLoadHandler,
                      public CefRequestHandler {
 public:
  RequestClient() {
    // uCefHost.request('whoami') in any frame: |request.frame| is the frame
    // that asked, proven, and the answer goes back into it.
    requests_.SetHandler(
        "whoami", [](const hostkit::Request& request, hostkit::Reply reply) {
          CefRefPtr<CefListValue> values = CefListValue::Create();
          values->SetString(0, request.frame->GetURL());
          reply.Resolve(values);
        });
    // A Reply can be kept and answered later, from any thread: this one is
    // answered when FinishExports runs.
    requests_.SetHandler(
        "export", [this](const hostkit::Request&, hostkit::Reply reply) {
          reply.OnCancel([] { LOG(INFO) << "the page gave up on an export"; });
          exports_.push_back(std::move(reply));
        });
    requests_.SetEventHandler("moved", [](const hostkit::Request& event) {
      // uCefHost.emit('moved', ...) with the sender frame known.
      LOG(INFO) << "moved in " << event.frame->GetURL().ToString();
    });
    requests_.SetProblemHandler([](const hostkit::RequestProblem& problem) {
      LOG(WARNING) << hostkit::RequestProblemName(problem.kind) << " "
                   << problem.name.ToString() << ": " << problem.detail;
    });
  }

  // The exports are done: answer each page still waiting.
  void FinishExports(const CefString& path) {
    for (hostkit::Reply& reply : exports_) {
      if (!reply.IsLive())
        continue;  // Cancelled, or its page went away.
      CefRefPtr<CefListValue> values = CefListValue::Create();
      values->SetString(0, path);
      reply.Resolve(values);
    }
    exports_.clear();
  }

  CefRefPtr<CefFrameHandler> GetFrameHandler() override { return this; }
  CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override { return this; }
  CefRefPtr<CefLoadHandler> GetLoadHandler() override { return this; }
  CefRefPtr<CefRequestHandler> GetRequestHandler() override { return this; }

  // The router first: it takes the layer's events and leaves the rest.
  bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser,
                                CefRefPtr<CefFrame> frame,
                                CefProcessId source_process,
                                CefRefPtr<CefProcessMessage> message) override {
    return requests_.OnProcessMessageReceived(browser, frame, source_process,
                                              message) ||
           events_.OnProcessMessageReceived(browser, frame, source_process,
                                            message);
  }
  void OnLoadStart(CefRefPtr<CefBrowser> browser,
                   CefRefPtr<CefFrame> frame,
                   TransitionType transition_type) override {
    requests_.OnLoadStart(browser, frame);
  }
  void OnFrameDetached(CefRefPtr<CefBrowser> browser,
                       CefRefPtr<CefFrame> frame) override {
    requests_.OnFrameDetached(browser, frame);
  }
  void OnBeforeClose(CefRefPtr<CefBrowser> browser) override {
    requests_.OnBeforeClose(browser);
  }
  void OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser,
                                 TerminationStatus status) override {
    requests_.OnRenderProcessTerminated(browser, status);
  }

 private:
  hostkit::RequestRouter requests_;
  hostkit::ClientEventDispatcher events_;
  std::vector<hostkit::Reply> exports_;
  IMPLEMENT_REFCOUNTING(RequestClient);
};

#endif  // HOSTKIT_EXAMPLES_REQUEST_CLIENT_H_
