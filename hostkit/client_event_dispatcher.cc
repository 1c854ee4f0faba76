// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "hostkit/client_event_dispatcher.h"

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "include/wrapper/cef_helpers.h"

namespace hostkit {

namespace {

const char* OutcomeName(DispatchOutcome outcome) {
  switch (outcome) {
    case DispatchOutcome::kNotClientEvent:
      return "not a client event";
    case DispatchOutcome::kHandled:
      return "handled";
    case DispatchOutcome::kUnknownEvent:
      return "unknown client event";
    case DispatchOutcome::kMalformed:
      return "malformed client event";
    case DispatchOutcome::kHandlerFailed:
      return "client event handler failed";
  }
  return "client event problem";
}

void PrintProblem(CefRefPtr<CefFrame>, const DispatchProblem& problem) {
  std::fprintf(stderr, "hostkit: %s \"%s\": %s\n", OutcomeName(problem.outcome),
               problem.event_name.ToString().c_str(), problem.detail.c_str());
}

}  // namespace

ClientEventDispatcher::ClientEventDispatcher()
    : problem_handler_(std::make_shared<const ProblemHandler>(&PrintProblem)) {}

void ClientEventDispatcher::SetHandler(const CefString& event_name,
                                       Handler handler) {
  CEF_REQUIRE_UI_THREAD();
  handlers_.Set(event_name, std::move(handler));
}

void ClientEventDispatcher::SetProblemHandler(ProblemHandler handler) {
  CEF_REQUIRE_UI_THREAD();
  if (handler)
    problem_handler_ =
        std::make_shared<const ProblemHandler>(std::move(handler));
  else
    problem_handler_.reset();
}

DispatchOutcome ClientEventDispatcher::Dispatch(
    CefRefPtr<CefFrame> frame,
    CefRefPtr<CefProcessMessage> message) {
  CEF_REQUIRE_UI_THREAD();
  // This runs inside a CEF callback: nothing may leave it as an exception.
  // Running out of memory while decoding or copying ends as kMalformed.
  DispatchOutcome outcome = DispatchOutcome::kMalformed;
  std::string ignored;
  RunCatching([&] { outcome = DispatchUnguarded(frame, message); }, &ignored);
  return outcome;
}

DispatchOutcome ClientEventDispatcher::DispatchUnguarded(
    CefRefPtr<CefFrame> frame,
    CefRefPtr<CefProcessMessage> message) {
  DecodeResult decoded = DecodeClientEvent(message);
  if (decoded.status == DecodeStatus::kNotClientEvent)
    return DispatchOutcome::kNotClientEvent;
  if (decoded.status == DecodeStatus::kMalformed) {
    return Report(frame, {DispatchOutcome::kMalformed, CefString(),
                          std::move(decoded.error)});
  }
  const ClientEvent& event = decoded.event;
  std::string error;
  switch (handlers_.Run(event.name, &error, frame, event)) {
    case HandlerRun::kRan:
      break;
    case HandlerRun::kNoHandler:
      return Report(frame, {DispatchOutcome::kUnknownEvent, event.name,
                            "no handler registered"});
    case HandlerRun::kThrew:
      return Report(frame,
                    {DispatchOutcome::kHandlerFailed, event.name, error});
  }
  return DispatchOutcome::kHandled;
}

bool ClientEventDispatcher::OnProcessMessageReceived(
    CefRefPtr<CefBrowser>,
    CefRefPtr<CefFrame> frame,
    CefProcessId,
    CefRefPtr<CefProcessMessage> message) {
  return Dispatch(frame, message) == DispatchOutcome::kHandled;
}

DispatchOutcome ClientEventDispatcher::Report(CefRefPtr<CefFrame> frame,
                                              DispatchProblem problem) {
  const DispatchOutcome outcome = problem.outcome;
  // Held here, as an event handler is: it may replace itself.
  const std::shared_ptr<const ProblemHandler> handler = problem_handler_;
  if (handler) {
    // A failing reporter must not take the host down with it.
    std::string ignored;
    RunCatching([&] { (*handler)(frame, problem); }, &ignored);
  }
  return outcome;
}

}  // namespace hostkit
