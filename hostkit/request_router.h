// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Requests from pages that get answers, page events whose sender frame is
// known, and host events held until a frame's page script has started: the
// host's half of script/requests.js, over the bridge's ordinary events
// (message/requests.h). A host that does not use it sees no difference.
//
// Which frame sent a message: a same-site sub-frame's events arrive through
// the main frame, so the frame CEF names is only the carrier. The page script
// proves its frame instead: it announces a random token, the router delivers
// a fresh nonce into each candidate frame alone, and the script that answers
// with its token and the nonce it saw is bound to the frame the nonce went to.
// Requests and events carry the token; one with a token that is unknown,
// bound in another browser, or arriving through a frame other than the one it
// was bound through is refused and reported.
//
// USAGE (a whole client: hostkit/examples/request_client.h)
//
// 1. Give the page the layer: load script/requests.js into each frame that
//    asks, after the bridge's own page script (the page authors' guide).
//
// 2. Make one router on the UI thread, a member of the CefClient, say:
//
//      hostkit::RequestRouter requests_;
//
// 3. Register handlers by name, before or while pages run:
//
//      requests_.SetHandler("whoami", [](const hostkit::Request& request,
//                                        hostkit::Reply reply) {
//        CefRefPtr<CefListValue> values = CefListValue::Create();
//        values->SetString(0, request.frame->GetURL());
//        reply.Resolve(values);  // Now, or later from any thread.
//      });
//
// 4. Hand it the client's callbacks: OnProcessMessageReceived first (then
//    the host's own dispatcher when it returns false), OnLoadStart,
//    OnFrameDetached, OnBeforeClose and OnRenderProcessTerminated, as
//    RequestRouter lists them below.
//
// 5. In the page: `await uCefHost.request('whoami')` resolves with the
//    handler's values, or rejects with a code of message/requests.h.
//
// 6. Send host events into one frame with SendEvent; they wait for the
//    frame's layer when it has not started yet.
#ifndef HOSTKIT_REQUEST_ROUTER_H_
#define HOSTKIT_REQUEST_ROUTER_H_

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "hostkit/client_event_decoder.h"
#include "hostkit/reply.h"
#include "hostkit/request_problem.h"
#include "include/cef_browser.h"
#include "include/cef_frame.h"
#include "include/cef_process_message.h"
#include "include/cef_request_handler.h"
#include "include/cef_values.h"

namespace hostkit {

// A request or an event from a page, with the frame whose page script sent
// it, proven by the challenge.
struct Request {
  CefString name;
  EventArguments arguments;
  CefRefPtr<CefBrowser> browser;
  CefRefPtr<CefFrame> frame;
};

class RequestRouterCore;

// Make it and use it on the browser process's UI thread, as the event
// dispatcher. Wire it into the client:
//   OnProcessMessageReceived: router.OnProcessMessageReceived(...) first,
//     then the host's own dispatcher when it returns false;
//   CefLoadHandler::OnLoadStart: router.OnLoadStart(browser, frame);
//   CefFrameHandler::OnFrameDetached: router.OnFrameDetached(browser, frame);
//   CefLifeSpanHandler::OnBeforeClose: router.OnBeforeClose(browser);
//   CefRequestHandler::OnRenderProcessTerminated:
//     router.OnRenderProcessTerminated(browser, status).
class RequestRouter {
 public:
  using Handler = std::function<void(const Request& request, Reply reply)>;
  using EventHandler = std::function<void(const Request& event)>;
  using ProblemHandler = std::function<void(const RequestProblem& problem)>;
  // Runs |task| on the UI thread soon; false when it cannot.
  using TaskPoster = hostkit::TaskPoster;

  // Posts with CefPostTask(TID_UI, ...).
  RequestRouter();
  // For tests and hosts with a loop of their own.
  explicit RequestRouter(TaskPoster poster);
  // |now_ms|: a monotonic clock in milliseconds for the proof's expiry, so
  // that tests need not wait; null for std::chrono::steady_clock.
  RequestRouter(TaskPoster poster, std::function<int64()> now_ms);
  ~RequestRouter();
  RequestRouter(const RequestRouter&) = delete;
  RequestRouter& operator=(const RequestRouter&) = delete;

  // Replace any handler for |name|; an empty one removes it. Handlers may
  // call these while they run.
  void SetHandler(const CefString& name, Handler handler);
  void SetEventHandler(const CefString& name, EventHandler handler);
  // Problems go to standard error until this is called; empty drops them.
  void SetProblemHandler(ProblemHandler handler);

  // True when |message| was one of the layer's events (handled or refused);
  // false for every other message, which the host dispatches as before.
  bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser,
                                CefRefPtr<CefFrame> frame,
                                CefProcessId source_process,
                                CefRefPtr<CefProcessMessage> message);
  // The same for an event already decoded; |carrier| is the frame it came
  // through.
  bool HandleEvent(CefRefPtr<CefFrame> carrier, const ClientEvent& event);

  // |frame| has a new document: its pending requests end, its held events
  // are dropped, its binding and challenge are gone.
  void OnLoadStart(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame);
  // |frame| is gone: as OnLoadStart, and hellos that came through it.
  void OnFrameDetached(CefRefPtr<CefBrowser> browser,
                       CefRefPtr<CefFrame> frame);
  // Everything of |browser| ends.
  void OnBeforeClose(CefRefPtr<CefBrowser> browser);
  // The main frame's render process is gone (CEF calls this for that
  // process only): the requests of every frame whose messages came through
  // the main frame end (their Replies return false), with their bindings; a
  // new document proves itself again.
  void OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser,
                                 CefRequestHandler::TerminationStatus status);

  // Delivers a host event to |frame| for its uCefHost.on callbacks (they
  // are uCef.addEvent callbacks too). Until the frame's page script is
  // bound the event is held, within kMaxHeldEventsPerFrame and
  // kMaxHeldEventsPerBrowser, and delivered in order once it is. Returns the
  // error, or an empty string once delivered or held.
  std::string SendEvent(CefRefPtr<CefFrame> frame,
                        const CefString& name,
                        CefRefPtr<CefListValue> arguments);

  // The frame a page script with |token| is bound to; null when none. For
  // tests and diagnostics.
  CefRefPtr<CefFrame> BoundFrame(const std::string& token) const;
  // Requests pending in all browsers.
  size_t PendingCount() const;

 private:
  std::shared_ptr<RequestRouterCore> core_;
};

}  // namespace hostkit

#endif  // HOSTKIT_REQUEST_ROUTER_H_
