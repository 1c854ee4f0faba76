// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "cefsim/browser/renderer_process.h"

#include <utility>

#include "include/base/cef_logging.h"
#include "include/cef_command_line.h"

namespace cefsim {
namespace browser {
namespace {

// How long the UI thread waits for a renderer's answer (its hello, a new
// browser's frames); Chromium never blocks on one, so the bound is short.
constexpr auto kAnswerLimit = std::chrono::seconds(5);
// A renderer whose channel failed may be ending already (a crash): it gets
// this long to be reaped with its own status before it is killed.
constexpr auto kFailedExitGrace = std::chrono::milliseconds(200);
// A renderer that answered Quit gets this long to exit.
constexpr auto kQuitExitLimit = std::chrono::seconds(1);

std::string Millis(std::chrono::milliseconds limit) {
  return std::to_string(limit.count()) + " ms";
}

}  // namespace

RendererProcess::RendererProcess(Delegate* delegate)
    : delegate_(delegate), session_(this) {}

RendererProcess::~RendererProcess() = default;

bool RendererProcess::Start(CefRefPtr<CefCommandLine> command_line) {
  host::RendererOptions options;
  options.timeout = kAnswerLimit;
  options.executable = command_line->GetProgram().ToString();
  std::vector<CefString> argv;
  command_line->GetArgv(argv);
  // The session puts --type=renderer and the channel first.
  for (size_t i = 1; i < argv.size(); ++i) {
    const std::string argument = argv[i].ToString();
    if (argument != "--type=renderer")
      options.extra_arguments.push_back(argument);
  }
  if (session_.Start(options))
    return true;
  Reap(kFailedExitGrace);
  return false;
}

bool RendererProcess::CreateBrowser(int subframe_count,
                                    MainFrame main_frame,
                                    std::vector<std::u16string> subframe_names,
                                    std::vector<std::u16string> unique_names,
                                    std::vector<bool> remote_subframes,
                                    channel::BrowserCreated* created) {
  channel::ReplyBody reply;
  // Chromium's WebContentsImpl::ComputeWebPreferences reads the switch from
  // the browser process's command line.
  CefRefPtr<CefCommandLine> command_line =
      CefCommandLine::GetGlobalCommandLine();
  const bool file_access =
      command_line && command_line->HasSwitch("allow-file-access-from-files");
  if (!session_.Request(
          channel::CreateBrowser{subframe_count, main_frame, file_access,
                                 std::move(subframe_names),
                                 std::move(unique_names),
                                 std::move(remote_subframes)},
          &reply)) {
    return false;
  }
  auto* made = std::get_if<channel::BrowserCreated>(&reply);
  if (!made)
    return session_.Fail(
        "the renderer answered a new browser with another reply");
  *created = std::move(*made);
  return true;
}

void RendererProcess::LoadPage(int64_t frame_id,
                               const std::u16string& url,
                               std::vector<channel::PageScript> scripts,
                               std::function<void()> on_loaded) {
  session_.Post(channel::LoadPage{frame_id, url, std::move(scripts)},
                [on_loaded](channel::ReplyBody) { on_loaded(); });
}

void RendererProcess::ExecuteJavaScript(int64_t frame_id,
                                        const std::u16string& code,
                                        const std::u16string& script_url,
                                        int start_line) {
  // An exception reaches the host as a report, not in the reply.
  session_.Post(
      channel::ExecuteJavaScript{frame_id, code, script_url, start_line},
      host::ChannelSession::ReplyCallback());
}

void RendererProcess::SendProcessMessage(int64_t frame_id,
                                         CefRefPtr<CefProcessMessage> message) {
  session_.Post(channel::SendProcessMessage{frame_id, message},
                host::ChannelSession::ReplyCallback());
}

void RendererProcess::CloseBrowser(int browser_id) {
  session_.Post(channel::CloseBrowser{browser_id},
                host::ChannelSession::ReplyCallback());
}

void RendererProcess::Quit() {
  if (quitting_)
    return;
  quitting_ = true;
  session_.Post(channel::Quit(), host::ChannelSession::ReplyCallback());
}

bool RendererProcess::Receive(std::chrono::milliseconds wait) {
  if (session_.failed())
    return false;
  // Once Quit is answered the renderer closes its end: nothing more to read.
  if (!listening())
    return true;
  if (session_.Receive(wait))
    return true;
  // Chromium kills a renderer that sent a message it cannot read
  // (RenderProcessHostImpl::ShutdownForBadMessage); one whose channel closed
  // has ended or is ending.
  Reap(kFailedExitGrace);
  return false;
}

void RendererProcess::AddChannelTo(std::vector<pollfd>* waits) const {
  if (!listening() || session_.fd() < 0)
    return;
  const short events = POLLIN | (session_.has_output() ? POLLOUT : 0);
  waits->push_back({session_.fd(), events, 0});
}

void RendererProcess::Reap(std::chrono::milliseconds limit, std::string why) {
  if (reaped_)
    return;
  reaped_ = true;
  // A process that was never started has nothing to reap.
  if (session_.pid() <= 0)
    return;
  exit_status_ = session_.WaitForExit(limit);
  if (exit_status_.timed_out) {
    if (why.empty()) {
      why = session_.failed() ? session_.error()
                              : "it did not end in " + Millis(limit);
    }
    LOG(ERROR) << "render process " << session_.pid() << " killed: " << why;
  } else if (!exit_status_.exited || exit_status_.code != 0) {
    LOG(ERROR) << "render process " << session_.pid() << " ended "
               << (exit_status_.exited
                       ? "with code " + std::to_string(exit_status_.code)
                       : "by signal " + std::to_string(exit_status_.signal))
               << (session_.failed() ? ": " + session_.error() : "");
  }
}

bool RendererProcess::Finished() {
  if (reaped_)
    return true;
  if (listening())
    return false;
  Reap(session_.failed() ? kFailedExitGrace : kQuitExitLimit);
  return true;
}

void RendererProcess::Kill(const std::string& why) {
  Reap(std::chrono::milliseconds(0), why);
}

std::string RendererProcess::Failure() const {
  return session_.error() + " " + session_.StandardError();
}

void RendererProcess::OnProcessMessage(channel::ProcessMessage sent) {
  if (delegate_)
    delegate_->OnProcessMessage(this, std::move(sent));
}

void RendererProcess::OnUncaughtException(
    const channel::UncaughtException& report) {
  if (delegate_)
    delegate_->OnUncaughtException(this, report);
}

void RendererProcess::OnConsoleMessage(const channel::ConsoleMessage& report) {
  if (delegate_)
    delegate_->OnConsoleMessage(this, report);
}

void RendererProcess::OnMessageDropped(const channel::MessageDropped& report) {
  // Chromium's IPC would end the renderer for a message it cannot carry.
  LOG(ERROR) << "message " << CefString(report.name).ToString()
             << " from frame " << report.frame_id
             << " dropped: " << report.reason;
}

void RendererProcess::OnRequestRefused(const std::string& reason) {
  // Mojo would refuse a message over its limit; the hosts' own bound
  // (DeliverEvent's) keeps scripts well inside it.
  LOG(ERROR) << reason;
}

}  // namespace browser
}  // namespace cefsim
