// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "demo/demo_client.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "demo/event_line.h"
#include "demo/print_line.h"
#include "demo/timer_watch.h"
#include "hostkit/call_function_script.h"
#include "hostkit/client_event_decoder.h"
#include "hostkit/script_string_literal.h"
#include "hostkit/value_text.h"
#include "include/base/cef_bind.h"
#include "include/cef_app.h"
#include "include/cef_task.h"
#include "include/wrapper/cef_closure_task.h"
#include "include/wrapper/cef_helpers.h"

namespace demo {

namespace {

// The event each frame echoes when the host asks whether it has settled.
constexpr char kSettleMarker[] = "bramble-demo:settled";
// How soon a round follows one that found work, and how long the pages must
// stay quiet between the two rounds that end the demo.
constexpr int64 kBusyRoundDelayMs = 20;
constexpr int64 kQuietPeriodMs = 250;

// Reads one count of a frame's timer report. A script's number may arrive as an int or a double,
// so 2 and 2.0 both give 2; any other type gives 0, which neither holds the demo open nor prints a
// line.
int ReportNumber(CefRefPtr<CefListValue> list, size_t index) {
  switch (list->GetType(index)) {
    case VTYPE_INT:
      return list->GetInt(index);
    case VTYPE_DOUBLE:
      return static_cast<int>(list->GetDouble(index));
    default:
      return 0;
  }
}

// 128 random bits as hex: a page cannot guess it.
std::string RandomToken() {
  // Four draws of 8 hex digits make 32 characters. The zero padding keeps the length fixed (0x1f
  // becomes 0000001f), and part has a ninth byte for the terminating null. Hex digits need no
  // escaping where StartSettleRound puts the token between quotes in a script.
  std::random_device device;
  std::string token;
  for (int i = 0; i < 4; ++i) {
    char part[9];
    std::snprintf(part, sizeof(part), "%08x", static_cast<unsigned>(device()));
    token += part;
  }
  return token;
}

// The result ends the sentence that OnRenderProcessTerminated prints. A status outside the four
// cases falls out of the switch to the general word.
const char* TerminationName(cef_termination_status_t status) {
  switch (status) {
    case TS_ABNORMAL_TERMINATION:
      return "with a non-zero exit code";
    case TS_PROCESS_WAS_KILLED:
      return "killed";
    case TS_PROCESS_CRASHED:
      return "crashed";
    case TS_PROCESS_OOM:
      return "out of memory";
  }
  return "unexpectedly";
}

const char* LevelName(cef_log_severity_t level) {
  switch (level) {
    case LOGSEVERITY_ERROR:
      return "error";
    case LOGSEVERITY_WARNING:
      return "warning";
    case LOGSEVERITY_INFO:
      return "info";
    default:
      return "debug";
  }
}

}  // namespace

DemoClient::DemoClient(const HostOptions& options) : options_(options) {
  for (const AnswerRule& rule : options_.answers) {
    const CefString method(rule.method);
    // The handler runs long after this loop, so it holds its own copy of the method name.
    events_.SetHandler(rule.event, [method](CefRefPtr<CefFrame> frame,
                                            const hostkit::ClientEvent& event) {
      PrintLine("-> " + DescribeFrame(frame) + ": answering with " +
                hostkit::QuoteText(method.ToString16()));
      // An empty string means the event was delivered; otherwise it is the reason, which is
      // printed but does not change the exit code.
      const std::string error =
          hostkit::DeliverEvent(frame, method, event.arguments);
      if (!error.empty())
        PrintLine("   not delivered: " + error);
    });
  }
  requests_.SetHandler(
      "add", [](const hostkit::Request& request, hostkit::Reply reply) {
        // Adds up all the arguments: 1.5 and 2.25 resolve to 3.75, and a request without arguments
        // resolves to 0.
        double sum = 0;
        for (size_t i = 0; i < request.arguments.GetSize(); ++i)
          sum += request.arguments.GetDouble(i);
        PrintLine("host: request \"add\" from " + DescribeFrame(request.frame) +
                  " answered: " + hostkit::DescribeValue([sum] {
                    CefRefPtr<CefValue> value = CefValue::Create();
                    value->SetDouble(sum);
                    return value;
                  }()));
        CefRefPtr<CefListValue> values = CefListValue::Create();
        values->SetDouble(0, sum);
        reply.Resolve(values);
      });
  requests_.SetHandler(
      "format-disk", [](const hostkit::Request& request, hostkit::Reply reply) {
        PrintLine("host: request \"format-disk\" from " +
                  DescribeFrame(request.frame) + " refused: E_FORBIDDEN");
        reply.Reject("E_FORBIDDEN", "the host does not let pages do that");
      });
  requests_.SetHandler(
      "slow", [](const hostkit::Request& request, hostkit::Reply reply) {
        // The description is taken now, as text, so the cancel line can still name the frame if it
        // is gone by then.
        const std::string frame = DescribeFrame(request.frame);
        PrintLine("host: request \"slow\" from " + frame + " kept for later");
        // The callback keeps the reply, unanswered, until the page gives up.
        reply.OnCancel([frame, reply] {
          PrintLine("host: request \"slow\" from " + frame +
                    " cancelled by the page");
        });
      });
  requests_.SetProblemHandler([this](const hostkit::RequestProblem& problem) {
    std::string about;
    if (!problem.name.empty())
      about += " " + hostkit::QuoteText(problem.name.ToString16());
    // browser_ is null before OnAfterCreated and after OnBeforeClose, and the frame may have been
    // removed since; the line is then printed without its "via" part.
    CefRefPtr<CefFrame> frame =
        browser_ ? browser_->GetFrame(problem.frame_id) : nullptr;
    if (frame)
      about += " via " + DescribeFrame(frame);
    PrintLine(std::string("   request layer: ") +
              hostkit::RequestProblemName(problem.kind) + ":" + about + ": " +
              problem.detail);
  });
  events_.SetProblemHandler(
      [](CefRefPtr<CefFrame>, const hostkit::DispatchProblem& problem) {
        // Events without an answer rule are only printed.
        if (problem.outcome != hostkit::DispatchOutcome::kUnknownEvent)
          PrintLine("   " + problem.detail);
      });
}

// Offers each message to the settle round first, then to the request layer, then to the answer
// rules. A round's own markers must be taken out before the activity flags are set: counted as
// activity, they would keep every round from being quiet and the demo would run until its timeout.
bool DemoClient::OnProcessMessageReceived(
    CefRefPtr<CefBrowser> browser,
    CefRefPtr<CefFrame> frame,
    CefProcessId source_process,
    CefRefPtr<CefProcessMessage> message) {
  CEF_REQUIRE_UI_THREAD();
  const hostkit::DecodeResult decoded = hostkit::DecodeClientEvent(message);
  if (TakeSettleMarker(decoded)) {
    OnSettleMarker(browser);
    return true;
  }
  // Set before the request layer sees the message, so that requests count as activity too.
  // Clearing last_round_quiet_ makes the pages earn two quiet rounds afresh.
  other_events_in_round_ = true;
  last_round_quiet_ = false;
  // The layer's own events carry the page's token: never printed.
  if (requests_.OnProcessMessageReceived(browser, frame, source_process,
                                         message)) {
    return true;
  }
  PrintLine(DescribeMessage(frame, message, decoded));
  return events_.OnProcessMessageReceived(browser, frame, source_process,
                                          message);
}

bool DemoClient::OnConsoleMessage(CefRefPtr<CefBrowser> browser,
                                  cef_log_severity_t level,
                                  const CefString& message,
                                  const CefString& source,
                                  int line) {
  PrintLine(std::string("console ") + LevelName(level) + ": " +
            hostkit::EscapeText(message.ToString16()) + " (" +
            ShortUrl(source.ToString()) + ":" + std::to_string(line) + ")");
  // True keeps Chromium from logging the message a second time.
  return true;
}

void DemoClient::OnAfterCreated(CefRefPtr<CefBrowser> browser) {
  CEF_REQUIRE_UI_THREAD();
  std::vector<int64> ids;
  browser->GetFrameIdentifiers(ids);
  std::string frames;
  for (int64 id : ids)
    frames +=
        (frames.empty() ? "" : ", ") + DescribeFrame(browser->GetFrame(id));
  PrintLine("browser " + std::to_string(browser->GetIdentifier()) + ": " +
            frames);
  // From here on CheckBrowserMade finds a browser and OnTimeout closes it instead of ending the
  // loop itself.
  browser_ = browser;
}

// Call this after CreateBrowser, which may return before OnAfterCreated has run. Posting the check
// lets tasks already queued on the UI thread go first, and the reference bound into the task keeps
// this object alive until it has run.
void DemoClient::ExpectBrowser() {
  CefPostTask(TID_UI, base::BindOnce(&DemoClient::CheckBrowserMade,
                                     CefRefPtr<DemoClient>(this)));
}

void DemoClient::CheckBrowserMade() {
  if (browser_ || finished_)
    return;
  // No browser means no OnBeforeClose, so the loop is ended here. With finished_ set, a timeout
  // that still fires does nothing.
  finished_ = true;
  PrintLine(
      "host: no browser opened: its render process did "
      "not start");
  CefQuitMessageLoop();
}

// The timeout task is not cancelled when the demo ends; OnTimeout checks finished_ instead. The LL
// suffix makes the product 64 bits wide: 3,000,000 s would be 3,000,000,000 ms, too much for a
// 32-bit int.
void DemoClient::StartTimeout() {
  // A page that never settles, or a browser never made, ends the demo all
  // the same.
  CefPostDelayedTask(
      TID_UI,
      base::BindOnce(&DemoClient::OnTimeout, CefRefPtr<DemoClient>(this)),
      options_.timeout_seconds * 1000LL);
}

void DemoClient::OnTimeout() {
  if (finished_)
    return;
  const std::string seconds = std::to_string(options_.timeout_seconds) + " s";
  if (!browser_) {
    // No OnBeforeClose will come to end the loop.
    PrintLine("host: no browser opened in " + seconds);
    CefQuitMessageLoop();
    return;
  }
  PrintLine("host: the pages did not settle in " + seconds);
  // Printed before Finish, from the last reports received, to show which frames' timers held the
  // demo up.
  PrintPendingWork();
  Finish(browser_, 1);
}

void DemoClient::OnFrameDetached(CefRefPtr<CefBrowser> browser,
                                 CefRefPtr<CefFrame> frame) {
  CEF_REQUIRE_UI_THREAD();
  requests_.OnFrameDetached(browser, frame);
  // A removed frame's marker never comes: the round goes on without it.
  bool waited = false;
  // The map is keyed by token, so the frame is searched for by its identifier. erase returns the
  // next entry, which is why only the other branch advances.
  for (auto it = settle_tokens_.begin(); it != settle_tokens_.end();) {
    if (it->second->GetIdentifier() == frame->GetIdentifier()) {
      it = settle_tokens_.erase(it);
      waited = true;
    } else {
      ++it;
    }
  }
  // The frame's timers went with it. This has to happen before OnSettleMarker below, which would
  // otherwise count them as pending.
  timer_reports_.erase(frame->GetIdentifier());
  // Only a removal that the round was waiting for may complete it. Between rounds the map is empty
  // as well, and without the check on waited a detached frame would pass for a finished round and
  // could end the demo before the quiet period is over.
  if (waited && settle_tokens_.empty())
    OnSettleMarker(browser);
}

void DemoClient::OnBeforeClose(CefRefPtr<CefBrowser> browser) {
  CEF_REQUIRE_UI_THREAD();
  requests_.OnBeforeClose(browser);
  // The browser holds its client: letting go ends the cycle.
  browser_ = nullptr;
  PrintLine("browser " + std::to_string(browser->GetIdentifier()) + " closed");
  // The only browser: the application ends with it, as cefsimple's does.
  CefQuitMessageLoop();
}

void DemoClient::OnLoadStart(CefRefPtr<CefBrowser> browser,
                             CefRefPtr<CefFrame> frame,
                             TransitionType transition_type) {
  CEF_REQUIRE_UI_THREAD();
  // A new document: the old one's requests end with it.
  requests_.OnLoadStart(browser, frame);
}

// A sub-frame only gets the timer watch, or an entry in failed_loads_. Each successful load of the
// main frame while the demo runs drives the rest, in a fixed order: timer watch, request layer,
// calls, first settle round.
void DemoClient::OnLoadEnd(CefRefPtr<CefBrowser> browser,
                           CefRefPtr<CefFrame> frame,
                           int httpStatusCode) {
  CEF_REQUIRE_UI_THREAD();
  PrintLine("loaded " + DescribeFrame(frame) + ": HTTP status " +
            std::to_string(httpStatusCode));
  // Chromium shows an error status's body as the page: not what was meant.
  const bool error_status = httpStatusCode >= 400;
  if (!frame->IsMain()) {
    // DeliverCalls looks here before it sends a call to this frame. A sub-frame that failed does
    // not end the demo by itself.
    if (error_status)
      failed_loads_[frame->GetIdentifier()] =
          "HTTP status " + std::to_string(httpStatusCode);
    else
      frame->ExecuteJavaScript(kTimerWatchScript, "bramble-demo-timers", 1);
    return;
  }
  // Once Finish has run, a load that still ends must not start calls or rounds in a closing
  // browser.
  if (finished_)
    return;
  if (error_status) {
    PrintLine("host: the page " + ShortUrl(frame->GetURL().ToString()) +
              " answered HTTP status " + std::to_string(httpStatusCode));
    Finish(browser, 1);
    return;
  }
  // Before the request layer and the calls, so their timers are watched.
  frame->ExecuteJavaScript(kTimerWatchScript, "bramble-demo-timers", 1);
  // The layer first: a call's callback may ask the host.
  StartRequests(frame);
  DeliverCalls(browser);
  if (!finished_)
    StartSettleRound(browser);
}

void DemoClient::OnLoadError(CefRefPtr<CefBrowser> browser,
                             CefRefPtr<CefFrame> frame,
                             ErrorCode errorCode,
                             const CefString& errorText,
                             const CefString& failedUrl) {
  CEF_REQUIRE_UI_THREAD();
  const std::string error = hostkit::EscapeText(errorText.ToString16());
  PrintLine("load error in " + DescribeFrame(frame) + ": " + error + " for " +
            ShortUrl(failedUrl.ToString()));
  // Without its main page the demo has nothing to show and ends with 1. A sub-frame's error is
  // only noted, and matters if a call is addressed to that frame.
  if (frame->IsMain())
    Finish(browser, 1);
  else
    failed_loads_[frame->GetIdentifier()] = error;
}

void DemoClient::OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser,
                                           TerminationStatus status) {
  CEF_REQUIRE_UI_THREAD();
  // The request layer is told before Finish starts to close the browser.
  requests_.OnRenderProcessTerminated(browser, status);
  // Nothing more comes from the main frame's page.
  PrintLine(std::string("host: the main frame's render process ended ") +
            TerminationName(status));
  Finish(browser, 1);
}

// Sends the calls in the order given; one that cannot be delivered does not stop the others. With
// three calls, one of them to an unknown frame, two are sent, and Finish later prints the error
// and turns the exit code into 1.
void DemoClient::DeliverCalls(CefRefPtr<CefBrowser> browser) {
  for (const FrameText& call : options_.calls) {
    CefRefPtr<CefFrame> frame = call.frame == "main"
                                    ? browser->GetMainFrame()
                                    : browser->GetFrame(call.frame);
    // The answers to the other calls come first; the errors after them.
    if (!frame) {
      call_errors_.push_back("the page has no frame named " + call.frame);
      continue;
    }
    PrintLine("-> " + DescribeFrame(frame) + ": uCef.callFunction(" +
              call.text + ")");
    // Keyed by identifier, as OnLoadEnd and OnLoadError store it, so a failed frame is found
    // whether the call named it or said "main".
    auto failed = failed_loads_.find(frame->GetIdentifier());
    if (failed != failed_loads_.end()) {
      // Its error page has no uCef callbacks to take the call.
      PrintLine("   not delivered: its document did not load (" +
                failed->second + ")");
      call_errors_.push_back("a --call to " + DescribeFrame(frame) +
                             " was not delivered: its document did not load");
      continue;
    }
    // The call text reaches the page as a string literal, whatever it holds.
    const std::string code =
        "uCef.callFunction(" +
        hostkit::ToScriptStringLiteral(CefString(call.text).ToString16()) +
        ");";
    frame->ExecuteJavaScript(code, frame->GetURL(), 1);
  }
}

void DemoClient::StartRequests(CefRefPtr<CefFrame> main) {
  std::ifstream file(BRAMBLE_REQUESTS_SCRIPT_PATH, std::ios::binary);
  // The extra parentheses around the first argument are needed: without them this line would
  // declare a function instead of reading the file.
  const std::string script((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
  // A missing file and an empty one both end up here. The demo goes on without the layer, and the
  // calls are still delivered.
  if (script.empty()) {
    PrintLine("host: no request layer at " BRAMBLE_REQUESTS_SCRIPT_PATH);
    return;
  }
  main->ExecuteJavaScript(script, "bramble-demo-requests.js", 1);
  // Held by the router until the layer in the frame has proven itself.
  const std::string error =
      requests_.SendEvent(main, "demo-requests", CefListValue::Create());
  if (!error.empty())
    PrintLine("host: " + error);
}

// Asks every frame to echo a marker with a token of its own and a report on its timers. The round
// is over when settle_tokens_ is empty again, through TakeSettleMarker or OnFrameDetached;
// OnSettleMarker then decides what follows.
void DemoClient::StartSettleRound(CefRefPtr<CefBrowser> browser) {
  std::vector<int64> ids;
  browser->GetFrameIdentifiers(ids);
  // Tokens of an unfinished round are dropped, so a marker that still arrives from it cannot count
  // for this one.
  settle_tokens_.clear();
  // A frame gone since the last round has nothing pending.
  for (auto it = timer_reports_.begin(); it != timer_reports_.end();) {
    if (std::find(ids.begin(), ids.end(), it->first) == ids.end())
      it = timer_reports_.erase(it);
    else
      ++it;
  }
  for (int64 id : ids) {
    const std::string token = RandomToken();
    CefRefPtr<CefFrame> frame = browser->GetFrame(id);
    // A frame can vanish after its identifier was listed. Giving it a token would leave the round
    // waiting for a marker that nobody sends.
    if (!frame)
      continue;
    // Recorded before the script is sent, so the marker finds its token whenever it arrives.
    settle_tokens_[token] = frame;
    frame->ExecuteJavaScript(std::string("client.TriggerEvent('") +
                                 kSettleMarker + "', '" + token + "', " +
                                 kTimerWatchReport + ");",
                             "bramble-demo-settle", 1);
  }
}

void DemoClient::StartSettleRoundIn(CefRefPtr<CefBrowser> browser,
                                    int64 delay_ms) {
  CefPostDelayedTask(TID_UI,
                     base::BindOnce(&DemoClient::StartSettleRoundIfRunning,
                                    CefRefPtr<DemoClient>(this), browser),
                     delay_ms);
}

// Finish may have run during the delay, in which case no further round is started.
void DemoClient::StartSettleRoundIfRunning(CefRefPtr<CefBrowser> browser) {
  if (!finished_)
    StartSettleRound(browser);
}

// Recognizes a marker by its name, its shape and a token of the current round, then stores the
// frame's report. Anything else returns false and is handled as an ordinary event, which also
// makes the round a busy one.
bool DemoClient::TakeSettleMarker(const hostkit::DecodeResult& decoded) {
  // A page may send an event of the marker's name: it is the page's own.
  if (decoded.status != hostkit::DecodeStatus::kDecoded ||
      decoded.event.name != kSettleMarker ||
      decoded.event.arguments.GetSize() != 2 ||
      decoded.event.arguments.GetType(0) != VTYPE_STRING ||
      decoded.event.arguments.GetType(1) != VTYPE_LIST) {
    return false;
  }
  auto token =
      settle_tokens_.find(decoded.event.arguments.GetString(0).ToString());
  if (token == settle_tokens_.end())
    return false;
  CefRefPtr<CefListValue> report = decoded.event.arguments.GetList(1);
  // Replaces the frame's report from the round before, so there is one entry for each frame, with
  // its latest counts.
  TimerReport& entry = timer_reports_[token->second->GetIdentifier()];
  entry.frame = token->second;
  entry.pending = ReportNumber(report, 0);
  entry.intervals = ReportNumber(report, 1);
  entry.unwatched = ReportNumber(report, 2);
  // Done last, because the lines above read the frame through this iterator. It also makes a token
  // good for one marker only.
  settle_tokens_.erase(token);
  return true;
}

// Called for each marker but acts on the last: with three frames, the first two calls return here
// with tokens still outstanding.
void DemoClient::OnSettleMarker(CefRefPtr<CefBrowser> browser) {
  if (finished_ || !settle_tokens_.empty())
    return;
  bool timers_pending = false;
  for (const auto& report : timer_reports_)
    timers_pending = timers_pending || report.second.pending > 0;
  // Quiet means that no event but markers came since the last decision and that no frame reports a
  // pending timer. Intervals and unwatched timers do not count, since waiting for an interval
  // might never end.
  const bool quiet = !other_events_in_round_ && !timers_pending;
  // Cleared now, so events during the delay before the next round count towards that round.
  other_events_in_round_ = false;
  // It takes two quiet rounds in a row. The first only starts the 250 ms wait; if an event arrives
  // meanwhile, the next round is busy, the one after it follows in 20 ms, and two quiet ones are
  // needed again.
  if (quiet && last_round_quiet_) {
    PrintPendingWork();
    Finish(browser, 0);
    return;
  }
  last_round_quiet_ = quiet;
  // Answers and timers may start more work: look again soon, or, when
  // nothing was pending, once the quiet period has passed.
  StartSettleRoundIn(browser, quiet ? kQuietPeriodMs : kBusyRoundDelayMs);
}

// After two quiet rounds no report has pending timers, so only the interval and unwatched lines
// can appear; the pending line is for a timeout.
void DemoClient::PrintPendingWork() {
  for (const auto& entry : timer_reports_) {
    const TimerReport& report = entry.second;
    const std::string frame = DescribeFrame(report.frame);
    if (report.pending > 0) {
      PrintLine("host: " + frame + " still has " +
                std::to_string(report.pending) + " timer(s) pending");
    }
    if (report.intervals > 0) {
      PrintLine("host: " + frame + " still has " +
                std::to_string(report.intervals) +
                " setInterval timer(s) running, which were not waited for");
    }
    if (report.unwatched > 0) {
      PrintLine("host: " + frame + " set " + std::to_string(report.unwatched) +
                " timer(s) before the host could watch them, which were not "
                "waited for: serve its page with --serve=HOST:DIR to have "
                "them watched");
    }
  }
}

// The first call decides the outcome and later ones are ignored, so a timeout or a crash during
// closing cannot change the exit code.
void DemoClient::Finish(CefRefPtr<CefBrowser> browser, int exit_code) {
  if (finished_)
    return;
  finished_ = true;
  for (const std::string& error : call_errors_)
    PrintLine("host: " + error);
  // A call that was not delivered makes the result 1 even when the pages settled and 0 was passed
  // in.
  exit_code_ = call_errors_.empty() ? exit_code : 1;
  // This only asks for the close, without forcing it; the message loop goes on until OnBeforeClose
  // ends it.
  browser->GetHost()->CloseBrowser(false);
}

}  // namespace demo
