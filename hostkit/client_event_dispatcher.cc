#include "hostkit/client_event_dispatcher.h"

#include <cstdio>
#include <exception>
#include <utility>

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
    : problem_handler_(&PrintProblem) {}

void ClientEventDispatcher::SetHandler(const CefString& event_name,
                                       Handler handler) {
  if (handler)
    handlers_[event_name] = std::move(handler);
  else
    handlers_.erase(event_name);
}

void ClientEventDispatcher::SetProblemHandler(ProblemHandler handler) {
  problem_handler_ = std::move(handler);
}

DispatchOutcome ClientEventDispatcher::Dispatch(
    CefRefPtr<CefFrame> frame,
    CefRefPtr<CefProcessMessage> message) {
  // This runs inside a CEF callback: nothing may leave it as an exception.
  try {
    DecodeResult decoded = DecodeClientEvent(message);
    if (decoded.status == DecodeStatus::kNotClientEvent)
      return DispatchOutcome::kNotClientEvent;
    if (decoded.status == DecodeStatus::kMalformed) {
      return Report(frame, {DispatchOutcome::kMalformed, CefString(),
                            std::move(decoded.error)});
    }
    const ClientEvent& event = decoded.event;
    auto found = handlers_.find(event.name);
    if (found == handlers_.end()) {
      return Report(frame, {DispatchOutcome::kUnknownEvent, event.name,
                            "no handler registered"});
    }
    // A copy, so the handler may replace or remove itself while it runs.
    Handler handler = found->second;
    try {
      handler(frame, event);
    } catch (const std::exception& e) {
      return Report(frame,
                    {DispatchOutcome::kHandlerFailed, event.name, e.what()});
    } catch (...) {
      return Report(frame, {DispatchOutcome::kHandlerFailed, event.name,
                            "unknown exception"});
    }
    return DispatchOutcome::kHandled;
  } catch (...) {
    // Out of memory while decoding or copying.
    return DispatchOutcome::kMalformed;
  }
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
  if (problem_handler_) {
    try {
      problem_handler_(frame, problem);
    } catch (...) {
      // A failing reporter must not take the host down with it.
    }
  }
  return outcome;
}

}  // namespace hostkit
