// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Hands each "TriggerClientEvent" message to the handler registered for its
// event name. For the browser process's OnProcessMessageReceived; use it on
// the thread that receives the messages (the browser's UI thread).
#ifndef HOSTKIT_CLIENT_EVENT_DISPATCHER_H_
#define HOSTKIT_CLIENT_EVENT_DISPATCHER_H_

#include <functional>
#include <memory>
#include <string>

#include "hostkit/client_event_decoder.h"
#include "hostkit/handler_table.h"
#include "include/cef_browser.h"
#include "include/cef_frame.h"
#include "include/cef_process_message.h"

namespace hostkit {

enum class DispatchOutcome {
  kNotClientEvent,  // Another message; nothing reported.
  kHandled,         // The event's handler ran and returned.
  kUnknownEvent,    // No handler for the event name; reported.
  kMalformed,       // Reported.
  kHandlerFailed,   // The handler threw; caught and reported.
};

// What went wrong with a "TriggerClientEvent" message.
struct DispatchProblem {
  DispatchOutcome outcome;
  CefString event_name;  // Empty for a malformed message.
  std::string detail;
};

class ClientEventDispatcher {
 public:
  // |frame| is the frame the message came through, where DeliverEvent can
  // answer: the page's main frame, or the sub-frame itself when the main
  // frame is in another process (a cross-site sub-frame).
  using Handler =
      std::function<void(CefRefPtr<CefFrame> frame, const ClientEvent& event)>;
  using ProblemHandler = std::function<void(CefRefPtr<CefFrame> frame,
                                            const DispatchProblem& problem)>;

  // Problems go to standard error until SetProblemHandler is called.
  ClientEventDispatcher();

  // Replaces any handler for |event_name|; an empty |handler| removes it.
  void SetHandler(const CefString& event_name, Handler handler);
  // An empty |handler| drops problems.
  void SetProblemHandler(ProblemHandler handler);

  // Never throws. When the kit itself is compiled with exceptions, what a
  // handler or the problem handler throws is caught (kHandlerFailed);
  // compiled without them, as CEF's flags build it, handlers must not throw.
  // Every handler it calls may call SetHandler and SetProblemHandler while
  // it runs, for any name, its own included: the one running lives until it
  // returns.
  DispatchOutcome Dispatch(CefRefPtr<CefFrame> frame,
                           CefRefPtr<CefProcessMessage> message);

  // The same, as CefClient::OnProcessMessageReceived answers: true when a
  // handler ran.
  bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser,
                                CefRefPtr<CefFrame> frame,
                                CefProcessId source_process,
                                CefRefPtr<CefProcessMessage> message);

 private:
  DispatchOutcome DispatchUnguarded(CefRefPtr<CefFrame> frame,
                                    CefRefPtr<CefProcessMessage> message);
  DispatchOutcome Report(CefRefPtr<CefFrame> frame, DispatchProblem problem);

  HandlerTable<Handler> handlers_;
  std::shared_ptr<const ProblemHandler> problem_handler_;
};

}  // namespace hostkit

#endif  // HOSTKIT_CLIENT_EVENT_DISPATCHER_H_
