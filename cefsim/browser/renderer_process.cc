#include "cefsim/browser/renderer_process.h"

#include <utility>

#include "include/base/cef_logging.h"
#include "include/cef_command_line.h"

namespace cefsim {
namespace browser {

RendererProcess::RendererProcess(Delegate* delegate)
    : delegate_(delegate), session_(this) {}

RendererProcess::~RendererProcess() = default;

bool RendererProcess::Start(CefRefPtr<CefCommandLine> command_line) {
  host::RendererOptions options;
  options.executable = command_line->GetProgram().ToString();
  std::vector<CefString> argv;
  command_line->GetArgv(argv);
  // The session puts --type=renderer and the channel first.
  for (size_t i = 1; i < argv.size(); ++i) {
    const std::string argument = argv[i].ToString();
    if (argument != "--type=renderer")
      options.extra_arguments.push_back(argument);
  }
  return session_.Start(options);
}

bool RendererProcess::CreateBrowser(int subframe_count,
                                    MainFrame main_frame,
                                    channel::BrowserCreated* created) {
  channel::ReplyBody reply;
  // Chromium's WebContentsImpl::ComputeWebPreferences reads the switch from
  // the browser process's command line.
  CefRefPtr<CefCommandLine> command_line =
      CefCommandLine::GetGlobalCommandLine();
  const bool file_access =
      command_line && command_line->HasSwitch("allow-file-access-from-files");
  if (!session_.Request(
          channel::CreateBrowser{subframe_count, main_frame, file_access},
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
  return session_.Receive(wait);
}

bool RendererProcess::Finished() {
  if (reaped_)
    return true;
  if (listening())
    return false;
  const host::ExitStatus status = session_.WaitForExit();
  reaped_ = true;
  if (!status.exited || status.code != 0) {
    LOG(ERROR) << "render process " << session_.pid() << " ended "
               << (status.exited ? "with code " + std::to_string(status.code)
                                 : "by signal " + std::to_string(status.signal))
               << (session_.failed() ? ": " + session_.error() : "");
  }
  return true;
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
