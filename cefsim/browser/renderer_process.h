// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// One render process of the stand-in's browser process: the executable
// started as CEF starts a renderer, and the requests of the channel that
// its browsers' frames need. What the renderer sends goes to the delegate.
// UI thread only.
#ifndef CEFSIM_BROWSER_RENDERER_PROCESS_H_
#define CEFSIM_BROWSER_RENDERER_PROCESS_H_

#include <poll.h>

#include <functional>
#include <string>
#include <vector>

#include "cefsim/channel/channel.h"
#include "cefsim/host/channel_session.h"
#include "include/cef_command_line.h"

namespace cefsim {
namespace browser {

class RendererProcess : private host::ChannelSession::Listener {
 public:
  class Delegate {
   public:
    virtual void OnProcessMessage(RendererProcess* from,
                                  channel::ProcessMessage sent) = 0;
    virtual void OnUncaughtException(
        RendererProcess* from,
        const channel::UncaughtException& report) = 0;
    virtual void OnConsoleMessage(RendererProcess* from,
                                  const channel::ConsoleMessage& report) = 0;

   protected:
    virtual ~Delegate() = default;
  };

  explicit RendererProcess(Delegate* delegate);
  RendererProcess(const RendererProcess&) = delete;
  RendererProcess& operator=(const RendererProcess&) = delete;
  ~RendererProcess() override;

  // |command_line| is the child's as OnBeforeChildProcessLaunch left it:
  // its program and its switches after --type=renderer.
  bool Start(CefRefPtr<CefCommandLine> command_line);
  // Waits for the renderer's frames; false when the renderer failed.
  // |subframe_names| are the sub-frames' iframe name attributes and
  // |unique_names| Blink's unique names for them; |remote_subframes| those
  // that run in another renderer.
  bool CreateBrowser(int subframe_count,
                     MainFrame main_frame,
                     std::vector<std::u16string> subframe_names,
                     std::vector<std::u16string> unique_names,
                     std::vector<bool> remote_subframes,
                     channel::BrowserCreated* created);

  // Sent without waiting; |on_loaded| runs when the page's scripts ran.
  void LoadPage(int64_t frame_id,
                const std::u16string& url,
                std::vector<channel::PageScript> scripts,
                std::function<void()> on_loaded);
  void ExecuteJavaScript(int64_t frame_id,
                         const std::u16string& code,
                         const std::u16string& script_url,
                         int start_line);
  void CloseBrowser(int browser_id);
  void SendProcessMessage(int64_t frame_id,
                          CefRefPtr<CefProcessMessage> message);
  // Asks the renderer to end; Finished tells when it did.
  void Quit();

  // Handles what arrived within |wait|; false once the renderer failed. A
  // renderer that fails is ended there and then, as Chromium ends one that
  // sent what the browser cannot read.
  bool Receive(std::chrono::milliseconds wait);
  // Receive waits for the renderer: it has not failed, nor answered Quit.
  bool listening() const {
    return !session_.failed() && !(quitting_ && session_.idle());
  }
  // Adds the channel, while listening, to what the browser process's loop
  // sleeps on: input, and room for queued output.
  void AddChannelTo(std::vector<pollfd>* waits) const;
  // Quit was answered (or the renderer failed) and the process was reaped.
  bool Finished();
  // Kills the process if it still runs, and reaps it; |why| is logged.
  void Kill(const std::string& why);
  // How the process ended, once it was reaped.
  const host::ExitStatus& exit_status() const { return exit_status_; }

  // A renderer that is ending tells nobody what it still sends.
  void set_delegate(Delegate* delegate) { delegate_ = delegate; }
  bool failed() const { return session_.failed(); }
  std::string Failure() const;

 private:
  // host::ChannelSession::Listener:
  void OnProcessMessage(channel::ProcessMessage sent) override;
  void OnUncaughtException(const channel::UncaughtException& report) override;
  void OnMessageDropped(const channel::MessageDropped& report) override;
  void OnConsoleMessage(const channel::ConsoleMessage& report) override;
  void OnRequestRefused(const std::string& reason) override;

  // Waits up to |limit| for the process to end, then kills it, logging
  // |why| (by default, that it did not end in |limit|).
  void Reap(std::chrono::milliseconds limit, std::string why = std::string());

  Delegate* delegate_;
  host::ChannelSession session_;
  bool quitting_ = false;
  bool reaped_ = false;
  host::ExitStatus exit_status_;
};

}  // namespace browser
}  // namespace cefsim

#endif  // CEFSIM_BROWSER_RENDERER_PROCESS_H_
