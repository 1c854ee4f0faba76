// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "cefsim/host/remote_browser.h"

#include "cefsim/host/channel_session.h"

namespace host {

RemoteFrame::RemoteFrame(ChannelSession* session,
                         RemoteBrowser* browser,
                         const cefsim::channel::CreatedFrame& frame,
                         RemoteFrame* parent,
                         bool in_renderer)
    : TreeFrame(browser, frame.id, CefString(frame.name), parent, true),
      session_(session),
      in_renderer_(in_renderer) {}

RemoteFrame::~RemoteFrame() = default;

bool RemoteFrame::IsMain() {
  return is_main_frame();
}

// The new URL is recorded on the host's side at once, before the renderer has seen the request.
// The request id is dropped, so the reply stays stored in the session until WaitForPending clears
// it.
void RemoteFrame::LoadURL(const CefString& url) {
  if (!IsValid() || !in_renderer_)
    return;
  set_url(url);
  session_->Post(
      cefsim::channel::LoadPage{GetIdentifier(), url.ToString16(), {}});
}

void RemoteFrame::ExecuteJavaScript(const CefString& code,
                                    const CefString& script_url,
                                    int start_line) {
  // Validity is tested before session_ is touched, since a frame still held after its browser
  // closed may outlast the session.
  if (!IsValid() || !in_renderer_)
    return;
  session_->Post(cefsim::channel::ExecuteJavaScript{
      GetIdentifier(), code.ToString16(), script_url.ToString16(), start_line});
}

RemoteBrowser::RemoteBrowser(ChannelSession* session,
                             const cefsim::channel::BrowserCreated& created,
                             cefsim::MainFrame main_frame)
    : FrameTreeBrowser(created.browser_id) {
  RemoteFrame* main = nullptr;
  for (const cefsim::channel::CreatedFrame& frame : created.frames) {
    // Only the first frame can be outside the renderer. With kRemote and three frames the values
    // are false, true, true; the first also becomes the parent of the other two.
    const bool in_renderer = main || main_frame == cefsim::MainFrame::kLocal;
    CefRefPtr<RemoteFrame> made =
        new RemoteFrame(session, this, frame, main, in_renderer);
    AddFrame(made);
    if (!main)
      main = made.get();
  }
}

RemoteBrowser::~RemoteBrowser() = default;

CefRefPtr<RemoteFrame> RemoteBrowser::subframe(size_t index) const {
  // Index 0 is the main frame and yields null here. With three frames, 1 and 2 are found and 3 is
  // null.
  return index >= 1 && index < frames().size() ? frames()[index] : nullptr;
}

}  // namespace host
