// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "cefsim/host/renderer_host.h"

#include <utility>

#include "cefsim/common/unique_name.h"

namespace host {

namespace channel = cefsim::channel;

namespace {

// Channel text is UTF-16 while RendererReport holds UTF-8; CefString does the conversion.
std::string Utf8(const std::u16string& text) {
  return CefString(text).ToString();
}

}  // namespace

// The session gets |this| as its listener before the handlers and queues exist, so it must not
// deliver anything until this constructor has finished.
RendererHost::RendererHost() : session_(this), mirror_(&session_) {}

// Members go in reverse order of declaration: queues and handlers first, then the mirror, whose
// destructor closes every browser, and the session last. Reordering the fields would break this.
RendererHost::~RendererHost() = default;

bool RendererHost::Start(const RendererOptions& options) {
  return session_.Start(options);
}

CefRefPtr<RemoteBrowser> RendererHost::CreateBrowser(
    int subframe_count,
    cefsim::MainFrame main_frame,
    bool allow_file_access_from_file_urls,
    std::vector<std::u16string> subframe_names) {
  // One name per sub-frame: a count of 3 with {"a"} gives {"a", "", ""}, and a count of 1 with
  // {"a", "b"} gives {"a"}. A negative count becomes 0 here, as it would otherwise turn into a
  // huge size; the request still carries the count as given.
  subframe_names.resize(subframe_count > 0 ? subframe_count : 0);
  // Worked out before the request below moves |subframe_names| away.
  std::vector<std::u16string> unique_names =
      cefsim::UniqueNamesOfMainFrameChildren(subframe_names);
  channel::ReplyBody reply;
  if (!session_.Request(channel::CreateBrowser{subframe_count, main_frame,
                                               allow_file_access_from_file_urls,
                                               std::move(subframe_names),
                                               std::move(unique_names)},
                        &reply)) {
    return nullptr;
  }
  const auto* created = std::get_if<channel::BrowserCreated>(&reply);
  if (!created) {
    session_.Fail("the renderer answered a new browser with something else");
    return nullptr;
  }
  // The mirror learns of the browser only from the reply, because the renderer chooses the
  // identifiers.
  return mirror_.Add(*created, main_frame);
}

// Looks the frame up by identifier, so any CefFrame will do. Null means the mirror does not know
// the id, which is no failure in itself; a frame that runs elsewhere is returned non-null with the
// session failed. Callers therefore test failed(), not the result.
CefRefPtr<RemoteFrame> RendererHost::FrameInRenderer(
    CefRefPtr<CefFrame> frame) {
  CefRefPtr<RemoteFrame> remote = FindFrame(frame->GetIdentifier());
  if (remote && !remote->in_renderer()) {
    session_.Fail("frame " + std::to_string(frame->GetIdentifier()) +
                  " runs in another render process, not this renderer");
  }
  return remote;
}

bool RendererHost::LoadPage(CefRefPtr<CefFrame> frame,
                            const std::u16string& url,
                            const std::vector<channel::PageScript>& scripts) {
  if (!frame)
    return session_.Fail("no frame to load a page in");
  CefRefPtr<RemoteFrame> remote = FrameInRenderer(frame);
  // Also stops here when the session had failed before this call.
  if (failed())
    return false;
  // The host's copy takes the new URL before the request goes out and keeps it if the request
  // fails. A frame unknown to the mirror has no copy to update, but its id is still sent.
  if (remote)
    remote->set_url(CefString(url));
  channel::ReplyBody reply;
  return session_.Request(
      channel::LoadPage{frame->GetIdentifier(), url, scripts}, &reply);
}

// Every failure is told through |exception| in the outcome. It posts and waits in two steps,
// unlike the other requests, to tell a refused request from a failed session.
channel::ScriptOutcome RendererHost::ExecuteJavaScript(
    CefRefPtr<CefFrame> frame,
    const std::u16string& code) {
  channel::ScriptOutcome outcome;
  if (!frame) {
    session_.Fail("no frame to run script in");
    outcome.exception = error();
    return outcome;
  }
  // The result is not needed: a frame that runs elsewhere shows up as failed() below.
  FrameInRenderer(frame);
  const channel::ExecuteJavaScript request{
      frame->GetIdentifier(), code, CefString(frame->GetURL()).ToString16(), 1,
      /*want_value=*/true};
  channel::ReplyBody reply;
  const uint32_t id = failed() ? 0 : session_.Post(request);
  // Id 0 without a failure means that the request alone was refused. No reply will come, so return
  // before waiting; the session stays usable.
  if (id == 0 && !failed()) {
    outcome.exception = "refused: too big for the channel";
    return outcome;
  }
  if (session_.WaitForReply(id, &reply)) {
    if (auto* result = std::get_if<channel::ScriptOutcome>(&reply))
      return *result;
    session_.Fail("the renderer answered a script with something else");
  }
  // Reached when the wait failed or the reply had the wrong type; error() holds the reason in both
  // cases.
  outcome.exception = error();
  return outcome;
}

bool RendererHost::CloseBrowser(CefRefPtr<CefBrowser> browser) {
  if (!browser)
    return session_.Fail("no browser to close");
  channel::ReplyBody reply;
  if (!session_.Request(channel::CloseBrowser{browser->GetIdentifier()},
                        &reply)) {
    return false;
  }
  // Only after the renderer has answered, so a failed request leaves the browser and its frames in
  // the mirror.
  mirror_.Close(browser->GetIdentifier());
  return true;
}

// |argv| is left untouched on failure.
bool RendererHost::GetCommandLine(std::vector<std::u16string>* argv) {
  channel::ReplyBody reply;
  if (!session_.Request(channel::GetCommandLine(), &reply))
    return false;
  auto* command_line = std::get_if<channel::CommandLineArgv>(&reply);
  if (!command_line) {
    return session_.Fail(
        "the renderer answered for its command line with something else");
  }
  *argv = std::move(command_line->argv);
  return true;
}

// Does not wait for the process to end; that is WaitForExit's part. After success, frames that
// callers still hold are invalid.
bool RendererHost::Quit() {
  channel::ReplyBody reply;
  if (!session_.Request(channel::Quit(), &reply))
    return false;
  mirror_.CloseAll();
  return true;
}

ExitStatus RendererHost::WaitForExit() {
  return session_.WaitForExit();
}

bool RendererHost::WaitForPending() {
  return session_.WaitForPending();
}

// Messages already queued are not replayed to the new handler; they stay for TakeMessages. An
// empty handler brings queueing back.
void RendererHost::SetMessageHandler(MessageHandler handler) {
  message_handler_ = std::move(handler);
}

void RendererHost::SetReportHandler(ReportHandler handler) {
  report_handler_ = std::move(handler);
}

// The swap empties the queue, so each message is handed out once.
std::vector<ReceivedMessage> RendererHost::TakeMessages() {
  std::vector<ReceivedMessage> messages;
  messages.swap(messages_);
  return messages;
}

std::vector<RendererReport> RendererHost::TakeReports() {
  std::vector<RendererReport> reports;
  reports.swap(reports_);
  return reports;
}

CefRefPtr<RemoteFrame> RendererHost::FindFrame(int64_t id) const {
  return mirror_.FindFrame(id);
}

void RendererHost::OnProcessMessage(channel::ProcessMessage sent) {
  // The frame is looked up on arrival, so a queued message keeps its reference even if the browser
  // closes before TakeMessages.
  ReceivedMessage received{sent.frame_id, FindFrame(sent.frame_id),
                           sent.message};
  if (message_handler_)
    message_handler_(received);
  else
    messages_.push_back(std::move(received));
}

void RendererHost::OnUncaughtException(
    const channel::UncaughtException& report) {
  RendererReport received;
  received.kind = RendererReport::Kind::kUncaughtException;
  received.frame_id = report.frame_id;
  received.text = Utf8(report.message);
  received.detail = Utf8(report.script_url);
  received.line = report.line;
  Deliver(std::move(received));
}

void RendererHost::OnConsoleMessage(const channel::ConsoleMessage& report) {
  RendererReport received;
  received.kind = RendererReport::Kind::kConsoleMessage;
  received.frame_id = report.frame_id;
  received.text = Utf8(report.message);
  received.detail = Utf8(report.source);
  received.line = report.line;
  received.level = report.level;
  Deliver(std::move(received));
}

void RendererHost::OnMessageDropped(const channel::MessageDropped& report) {
  RendererReport received;
  received.kind = RendererReport::Kind::kMessageDropped;
  received.frame_id = report.frame_id;
  received.text = Utf8(report.name);
  received.detail = report.reason;
  Deliver(std::move(received));
}

// Only a reason is passed in, so |frame_id| stays 0 even when the request concerned a frame.
void RendererHost::OnRequestRefused(const std::string& reason) {
  RendererReport refused;
  refused.kind = RendererReport::Kind::kRequestRefused;
  refused.text = reason;
  Deliver(std::move(refused));
}

void RendererHost::Deliver(RendererReport report) {
  if (report_handler_)
    report_handler_(report);
  else
    reports_.push_back(std::move(report));
}

}  // namespace host
