// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The browser process's copy of the frame trees in its renderer: a browser
// made from each reply to a new-browser request, frames found by the ids
// that messages and reports name, and browsers closed when the renderer
// closed them or when the mirror goes.
#ifndef CEFSIM_HOST_FRAME_TREE_MIRROR_H_
#define CEFSIM_HOST_FRAME_TREE_MIRROR_H_

#include <cstdint>
#include <map>

#include "cefsim/channel/channel.h"
#include "cefsim/host/remote_browser.h"

namespace host {

class ChannelSession;

class FrameTreeMirror {
 public:
  // Frames send their scripts through |session|, which must outlive the
  // mirror.
  explicit FrameTreeMirror(ChannelSession* session);
  FrameTreeMirror(const FrameTreeMirror&) = delete;
  FrameTreeMirror& operator=(const FrameTreeMirror&) = delete;
  // Closes every browser: frames that the host's users still hold are
  // invalid from then on.
  ~FrameTreeMirror();

  CefRefPtr<RemoteBrowser> Add(const cefsim::channel::BrowserCreated& created,
                               cefsim::MainFrame main_frame);
  // Closes the browser and forgets its frames; an unknown id does nothing.
  void Close(int browser_id);
  void CloseAll();

  // The frame with that id, while its browser is open.
  CefRefPtr<RemoteFrame> FindFrame(int64_t id) const;

 private:
  ChannelSession* const session_;
  std::map<int, CefRefPtr<RemoteBrowser>> browsers_;
  std::map<int64_t, CefRefPtr<RemoteFrame>> frames_;
};

}  // namespace host

#endif  // CEFSIM_HOST_FRAME_TREE_MIRROR_H_
