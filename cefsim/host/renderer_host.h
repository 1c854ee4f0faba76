// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The browser process's side of a stand-in render process, as its users
// see it: browsers and frames as CefBrowser and CefFrame, the requests of
// the protocol, and the messages and reports that come back. The session
// (channel_session.h) runs the process and the channel, the mirror
// (frame_tree_mirror.h) keeps the frames. Use it on one thread.
#ifndef CEFSIM_HOST_RENDERER_HOST_H_
#define CEFSIM_HOST_RENDERER_HOST_H_

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cefsim/channel/channel.h"
#include "cefsim/host/channel_session.h"
#include "cefsim/host/child_process.h"
#include "cefsim/host/frame_tree_mirror.h"
#include "cefsim/host/remote_browser.h"
#include "include/cef_process_message.h"

namespace host {

// A message that a frame sent to the browser process.
struct ReceivedMessage {
  int64_t frame_id = 0;
  CefRefPtr<RemoteFrame> frame;  // Null for a frame the host does not know.
  CefRefPtr<CefProcessMessage> message;
};

struct RendererReport {
  // kRequestRefused comes from the host's own side: a request too big for
  // the channel, not sent.
  enum class Kind {
    kUncaughtException,
    kMessageDropped,
    kRequestRefused,
    kConsoleMessage,  // What a page wrote to its console.
  };
  Kind kind = Kind::kUncaughtException;
  int64_t frame_id = 0;
  std::string text;    // UTF-8: the exception's or console's message, the
                       // dropped message's name, or why the request was
                       // refused.
  std::string detail;  // The exception's or console call's script, or why
                       // the message was dropped.
  int line = 0;
  int level = 0;  // A console message's cef_log_severity_t.
};

class RendererHost : private ChannelSession::Listener {
 public:
  using MessageHandler = std::function<void(const ReceivedMessage& message)>;
  using ReportHandler = std::function<void(const RendererReport& report)>;

  RendererHost();
  RendererHost(const RendererHost&) = delete;
  RendererHost& operator=(const RendererHost&) = delete;
  // Closes the browsers, then the channel; kills a renderer that is still
  // running.
  ~RendererHost() override;

  // Launches the renderer and, unless told otherwise, exchanges hellos.
  bool Start(const RendererOptions& options);

  // Requests that wait for the renderer's reply. On failure they return
  // null or false and error() says why; the session is over then, except
  // for a request too big for the channel, which is refused alone and
  // reported (RendererReport::Kind::kRequestRefused).
  // With MainFrame::kRemote the renderer plays a cross-site sub-frame's
  // process: it runs the sub-frames (at least one) and not the main frame.
  // |allow_file_access_from_file_urls| is what a browser process sets from
  // its own --allow-file-access-from-files; without it file: pages have a
  // null origin. |subframe_names| are the iframes' name attributes, ""
  // where one is missing.
  CefRefPtr<RemoteBrowser> CreateBrowser(
      int subframe_count,
      cefsim::MainFrame main_frame = cefsim::MainFrame::kLocal,
      bool allow_file_access_from_file_urls = false,
      std::vector<std::u16string> subframe_names = {});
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

  // Waits until every request sent so far is answered, including those
  // that frames and handlers send meanwhile.
  bool WaitForPending();

  // Called for each message or report as it arrives, instead of keeping it
  // for Take*. Handlers may run script in frames.
  void SetMessageHandler(MessageHandler handler);
  void SetReportHandler(ReportHandler handler);
  std::vector<ReceivedMessage> TakeMessages();
  std::vector<RendererReport> TakeReports();

  // The host's frame with that id, while its browser is open.
  CefRefPtr<RemoteFrame> FindFrame(int64_t id) const;

  bool failed() const { return session_.failed(); }
  const std::string& error() const { return session_.error(); }
  std::string StandardError() const { return session_.StandardError(); }
  pid_t pid() const { return session_.pid(); }

  // For tests of the renderer's defences, which send what this class never
  // does (ChannelSession::SendRawBytes, CloseChannel).
  ChannelSession& session_for_testing() { return session_; }

 private:
  // ChannelSession::Listener:
  void OnProcessMessage(cefsim::channel::ProcessMessage sent) override;
  void OnUncaughtException(
      const cefsim::channel::UncaughtException& report) override;
  void OnMessageDropped(const cefsim::channel::MessageDropped& report) override;
  void OnConsoleMessage(const cefsim::channel::ConsoleMessage& report) override;
  void OnRequestRefused(const std::string& reason) override;

  // To the report handler, or kept for TakeReports when there is none.
  void Deliver(RendererReport report);
  // Fails the session for a frame whose page runs in another process.
  CefRefPtr<RemoteFrame> FrameInRenderer(CefRefPtr<CefFrame> frame);

  // Declared first: frames send through it, and it goes last.
  ChannelSession session_;
  FrameTreeMirror mirror_;
  MessageHandler message_handler_;
  ReportHandler report_handler_;
  std::vector<ReceivedMessage> messages_;
  std::vector<RendererReport> reports_;
};

}  // namespace host

#endif  // CEFSIM_HOST_RENDERER_HOST_H_
