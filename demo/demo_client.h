// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The demo's client, as cefsimple's SimpleHandler: the browser's life span,
// its loads and its console, and the bridge's events through the host
// kit's dispatcher, which answers them with DeliverEvent. Once the main
// frame has loaded it delivers the command line's calls, waits for the
// pages to settle, and closes the browser; OnBeforeClose ends the loop.
#ifndef DEMO_DEMO_CLIENT_H_
#define DEMO_DEMO_CLIENT_H_

#include <map>
#include <string>
#include <vector>

#include "demo/host_options.h"
#include "hostkit/client_event_dispatcher.h"
#include "hostkit/request_router.h"
#include "include/cef_client.h"
#include "include/cef_request_handler.h"

namespace demo {

class DemoClient : public CefClient,
                   public CefDisplayHandler,
                   public CefFrameHandler,
                   public CefLifeSpanHandler,
                   public CefLoadHandler,
                   public CefRequestHandler {
 public:
  explicit DemoClient(const HostOptions& options);

  // CefClient:
  CefRefPtr<CefDisplayHandler> GetDisplayHandler() override { return this; }
  CefRefPtr<CefFrameHandler> GetFrameHandler() override { return this; }
  CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override { return this; }
  CefRefPtr<CefLoadHandler> GetLoadHandler() override { return this; }
  CefRefPtr<CefRequestHandler> GetRequestHandler() override { return this; }
  bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser,
                                CefRefPtr<CefFrame> frame,
                                CefProcessId source_process,
                                CefRefPtr<CefProcessMessage> message) override;

  // CefDisplayHandler:
  bool OnConsoleMessage(CefRefPtr<CefBrowser> browser,
                        cef_log_severity_t level,
                        const CefString& message,
                        const CefString& source,
                        int line) override;

  // CefFrameHandler:
  void OnFrameDetached(CefRefPtr<CefBrowser> browser,
                       CefRefPtr<CefFrame> frame) override;

  // CefLifeSpanHandler:
  void OnAfterCreated(CefRefPtr<CefBrowser> browser) override;
  void OnBeforeClose(CefRefPtr<CefBrowser> browser) override;

  // CefLoadHandler:
  void OnLoadStart(CefRefPtr<CefBrowser> browser,
                   CefRefPtr<CefFrame> frame,
                   TransitionType transition_type) override;
  void OnLoadEnd(CefRefPtr<CefBrowser> browser,
                 CefRefPtr<CefFrame> frame,
                 int httpStatusCode) override;
  void OnLoadError(CefRefPtr<CefBrowser> browser,
                   CefRefPtr<CefFrame> frame,
                   ErrorCode errorCode,
                   const CefString& errorText,
                   const CefString& failedUrl) override;

  // CefRequestHandler:
  void OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser,
                                 TerminationStatus status) override;

  int exit_code() const { return exit_code_; }

  // Called right after CefBrowserHost::CreateBrowser, which posts the
  // browser's creation as a task (CEF 108's browser_host_create.cc, the
  // request context being up by OnContextInitialized): a browser not made
  // when this task runs will not come, and the loop ends at once.
  void ExpectBrowser();

  // Ends the demo |options|' timeout from now if it has not ended: the
  // browser closes, or, when none was made (its render process did not
  // start), the message loop quits.
  void StartTimeout();

 private:
  // The tasks of ExpectBrowser and StartTimeout.
  void CheckBrowserMade();
  void OnTimeout();
  void StartSettleRoundIfRunning(CefRefPtr<CefBrowser> browser);
  void DeliverCalls(CefRefPtr<CefBrowser> browser);
  // The request layer, injected into the main frame, and the event that
  // has its page ask: one request answered, one refused, one cancelled.
  void StartRequests(CefRefPtr<CefFrame> main);
  // Every frame echoes a marker event with a token of its own for the
  // round, which no page knows before, and its timer watch's report; when
  // all have come back and nothing else arrived meanwhile, everything the
  // pages sent before has arrived. The pages have settled when two such
  // rounds a quiet period apart find no timer pending.
  void StartSettleRound(CefRefPtr<CefBrowser> browser);
  // True when |decoded| is one of this round's markers; keeps its report.
  bool TakeSettleMarker(const hostkit::DecodeResult& decoded);
  void OnSettleMarker(CefRefPtr<CefBrowser> browser);
  void StartSettleRoundIn(CefRefPtr<CefBrowser> browser, int64 delay_ms);
  // Lines on the timers the pages still have, for when the demo ends.
  void PrintPendingWork();
  void Finish(CefRefPtr<CefBrowser> browser, int exit_code);

  const HostOptions options_;
  hostkit::ClientEventDispatcher events_;
  // Requests from the pages, with the frame that asked.
  hostkit::RequestRouter requests_;
  // Between OnAfterCreated and OnBeforeClose.
  CefRefPtr<CefBrowser> browser_;
  int exit_code_ = 1;
  bool finished_ = false;
  // This round's tokens, each with the frame it was sent to, until its
  // marker arrives (a same-site sub-frame's comes through the main frame).
  std::map<std::string, CefRefPtr<CefFrame>> settle_tokens_;
  // Events other than markers since the last round ended.
  bool other_events_in_round_ = false;
  // The round before found no work: pending timers or events.
  bool last_round_quiet_ = false;
  // Each frame's last report: pending timers, running intervals, timer ids
  // used before its watch started (-1 pending: no watch).
  struct TimerReport {
    CefRefPtr<CefFrame> frame;
    int pending = 0;
    int intervals = 0;
    int unwatched = 0;
  };
  std::map<int64, TimerReport> timer_reports_;
  // Frames whose document did not load, with the error.
  std::map<int64, std::string> failed_loads_;
  // Why --calls were not delivered, printed when the demo ends.
  std::vector<std::string> call_errors_;

  IMPLEMENT_REFCOUNTING(DemoClient);
};

}  // namespace demo

#endif  // DEMO_DEMO_CLIENT_H_
