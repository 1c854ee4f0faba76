// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "cefsim/host/frame_tree_mirror.h"

namespace host {

FrameTreeMirror::FrameTreeMirror(ChannelSession* session) : session_(session) {}

FrameTreeMirror::~FrameTreeMirror() {
  CloseAll();
}

CefRefPtr<RemoteBrowser> FrameTreeMirror::Add(
    const cefsim::channel::BrowserCreated& created,
    cefsim::MainFrame main_frame) {
  CefRefPtr<RemoteBrowser> browser =
      new RemoteBrowser(session_, created, main_frame);
  browsers_[browser->GetIdentifier()] = browser;
  for (const CefRefPtr<RemoteFrame>& frame : browser->frames())
    frames_[frame->GetIdentifier()] = frame;
  return browser;
}

void FrameTreeMirror::Close(int browser_id) {
  auto it = browsers_.find(browser_id);
  if (it == browsers_.end())
    return;
  CefRefPtr<RemoteBrowser> browser = it->second;
  browser->Close();
  for (const CefRefPtr<RemoteFrame>& frame : browser->frames())
    frames_.erase(frame->GetIdentifier());
  browsers_.erase(it);
}

void FrameTreeMirror::CloseAll() {
  while (!browsers_.empty())
    Close(browsers_.begin()->first);
}

CefRefPtr<RemoteFrame> FrameTreeMirror::FindFrame(int64_t id) const {
  auto it = frames_.find(id);
  return it == frames_.end() ? nullptr : it->second;
}

}  // namespace host
