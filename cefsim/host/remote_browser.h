// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The host's view of the renderer's browsers and frames, as CefBrowser and
// CefFrame are in the browser process: the frame that a message came
// through, and where the host runs script (the host kit's DeliverEvent calls
// ExecuteJavaScript on it). Made and closed by the FrameTreeMirror.
#ifndef CEFSIM_HOST_REMOTE_BROWSER_H_
#define CEFSIM_HOST_REMOTE_BROWSER_H_

#include "cefsim/channel/channel.h"
#include "cefsim/common/frame_tree.h"
#include "include/cef_browser.h"
#include "include/cef_frame.h"

namespace host {

class ChannelSession;
class RemoteBrowser;

// A frame runs in the host's renderer unless it is a main frame that is
// remote there (a cross-site sub-frame's renderer): such a frame has its
// page in another render process, which this host does not run. Once its
// browser is closed the frame is invalid and sends nothing.
class RemoteFrame : public cefsim::TreeFrame {
 public:
  // |session| outlives the frame's browser: the mirror closes every browser
  // before the session goes.
  RemoteFrame(ChannelSession* session,
              RemoteBrowser* browser,
              const cefsim::channel::CreatedFrame& frame,
              RemoteFrame* parent,
              bool in_renderer);

  // CefFrame:
  // As in CEF's browser process, whether a frame is main does not change.
  bool IsMain() override;
  // Loads an empty page at |url|: a navigation. Nothing is sent for a frame
  // that is not in the renderer.
  void LoadURL(const CefString& url) override;
  // Sent to the renderer without waiting; an exception reaches the host as
  // a report. RendererHost::WaitForPending waits for it to have run. Nothing
  // is sent for a frame that is not in the renderer.
  void ExecuteJavaScript(const CefString& code,
                         const CefString& script_url,
                         int start_line) override;

  // False for a main frame that is remote in the host's renderer.
  bool in_renderer() const { return in_renderer_; }

 private:
  ~RemoteFrame() override;

  ChannelSession* const session_;
  const bool in_renderer_;

  IMPLEMENT_REFCOUNTING(RemoteFrame);
};

// As in the browser process, it gives out every frame, the main frame also
// when the renderer has it as a remote frame.
class RemoteBrowser : public cefsim::FrameTreeBrowser<RemoteFrame> {
 public:
  // The frames of |created|, main frame first, named as the renderer named
  // them; with MainFrame::kRemote the main frame is not in the renderer.
  RemoteBrowser(ChannelSession* session,
                const cefsim::channel::BrowserCreated& created,
                cefsim::MainFrame main_frame);

  // Sub-frame |index| counts from 1; null when there is none.
  CefRefPtr<RemoteFrame> subframe(size_t index) const;

 private:
  ~RemoteBrowser() override;

  IMPLEMENT_REFCOUNTING(RemoteBrowser);
};

}  // namespace host

#endif  // CEFSIM_HOST_REMOTE_BROWSER_H_
