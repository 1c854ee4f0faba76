// The browser process's side of a stand-in render process: starts the
// executable as a renderer with the channel, sends the host's requests,
// collects the messages and reports that come back and waits for the exit.
// Every wait is bounded by the timeout; a renderer that overruns it is
// killed. Use it on one thread.
#ifndef CEFSIM_HOST_RENDERER_HOST_H_
#define CEFSIM_HOST_RENDERER_HOST_H_

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cefsim/channel/channel.h"
#include "cefsim/host/channel_connection.h"
#include "cefsim/host/child_process.h"
#include "cefsim/host/remote_browser.h"
#include "include/cef_process_message.h"

namespace host {

struct RendererOptions {
  std::string executable;
  std::string working_directory;  // Empty: the host's.
  // After --type=renderer and the channel switch.
  std::vector<std::string> extra_arguments;
  // Bounds each wait: for the hello, a reply, pending requests, the exit.
  std::chrono::milliseconds timeout{std::chrono::seconds(20)};
  // Without it Start only launches the process; the test then speaks first.
  bool handshake = true;
};

// A message that a frame sent to the browser process.
struct ReceivedMessage {
  int64_t frame_id = 0;
  CefRefPtr<RemoteFrame> frame;  // Null for a frame the host does not know.
  CefRefPtr<CefProcessMessage> message;
};

struct RendererReport {
  enum class Kind { kUncaughtException, kMessageDropped };
  Kind kind = Kind::kUncaughtException;
  int64_t frame_id = 0;
  std::string text;    // UTF-8: the exception's message, or the dropped
                       // message's name.
  std::string detail;  // The exception's script, or why the message was
                       // dropped.
  int line = 0;
};

class RendererHost {
 public:
  using MessageHandler = std::function<void(const ReceivedMessage& message)>;
  using ReportHandler = std::function<void(const RendererReport& report)>;

  RendererHost() = default;
  RendererHost(const RendererHost&) = delete;
  RendererHost& operator=(const RendererHost&) = delete;
  // Kills a renderer that is still running.
  ~RendererHost();

  // Launches the renderer and, unless told otherwise, exchanges hellos.
  bool Start(const RendererOptions& options);

  // Requests that wait for the renderer's reply. On failure they return
  // null or false and error() says why; the session is over then.
  // With MainFrame::kRemote the renderer plays a cross-site sub-frame's
  // process: it runs the sub-frames (at least one) and not the main frame.
  CefRefPtr<RemoteBrowser> CreateBrowser(
      int subframe_count,
      cefsim::MainFrame main_frame = cefsim::MainFrame::kLocal);
  // A new page in |frame|, with |scripts| run in order. Pages and scripts
  // need a frame in the renderer (RemoteFrame::in_renderer).
  bool LoadPage(CefRefPtr<CefFrame> frame,
                const std::u16string& url,
                const std::vector<cefsim::channel::PageScript>& scripts);
  // Runs |code| as CefFrame::ExecuteJavaScript does and tells how it ended.
  cefsim::channel::ScriptOutcome ExecuteJavaScript(CefRefPtr<CefFrame> frame,
                                                   const std::u16string& code);
  bool CloseBrowser(CefRefPtr<CefBrowser> browser);
  // The renderer's argv as the application left it.
  bool GetCommandLine(std::vector<std::u16string>* argv);
  // Asks the renderer to close its browsers and end.
  bool Quit();
  ExitStatus WaitForExit();

  // Sends a request without waiting; its id, or 0 once the session failed.
  uint32_t Post(cefsim::channel::RequestBody body);
  bool WaitForReply(uint32_t id, cefsim::channel::ReplyBody* reply);
  // Waits until every posted request is answered, including those that
  // handlers post meanwhile.
  bool WaitForPending();

  // Called for each message or report as it arrives, instead of keeping it
  // for Take*. Handlers may post requests.
  void SetMessageHandler(MessageHandler handler);
  void SetReportHandler(ReportHandler handler);
  std::vector<ReceivedMessage> TakeMessages();
  std::vector<RendererReport> TakeReports();

  // For tests of the renderer's defences: raw bytes, written at once.
  bool SendBytes(const std::string& bytes);
  // The host goes away as far as the renderer can tell.
  void CloseChannel();

  // The host's frame with that id, while its browser is open.
  CefRefPtr<RemoteFrame> FindFrame(int64_t id) const;

  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  std::string StandardError() const { return child_.StandardError(); }
  pid_t pid() const { return child_.pid(); }

 private:
  using Deadline = ChannelConnection::Deadline;

  Deadline NextDeadline() const;
  bool Fail(const std::string& error);
  // Reads and handles one frame from the renderer.
  bool Pump(Deadline deadline);
  void Handle(cefsim::channel::ProcessMessage sent);
  void Handle(const cefsim::channel::UncaughtException& report);
  void Handle(const cefsim::channel::MessageDropped& report);
  // To the report handler, or kept for TakeReports when there is none.
  void Deliver(RendererReport report);
  bool Request(cefsim::channel::RequestBody body,
               cefsim::channel::ReplyBody* reply);
  void Forget(CefRefPtr<RemoteBrowser> browser);

  RendererOptions options_;
  ChildProcess child_;
  std::unique_ptr<ChannelConnection> connection_;
  std::string error_;
  uint32_t next_request_id_ = 1;
  std::set<uint32_t> pending_;
  std::map<uint32_t, cefsim::channel::ReplyBody> replies_;
  std::map<int, CefRefPtr<RemoteBrowser>> browsers_;
  std::map<int64_t, CefRefPtr<RemoteFrame>> frames_;
  MessageHandler message_handler_;
  ReportHandler report_handler_;
  std::vector<ReceivedMessage> messages_;
  std::vector<RendererReport> reports_;
};

}  // namespace host

#endif  // CEFSIM_HOST_RENDERER_HOST_H_
