// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Host events held for a frame whose page script is not bound yet, each as
// the script that delivers it: built once, when the host sends it, so the
// host learns of an event that cannot be delivered at once, and delivered
// as built once the frame is bound.
#ifndef HOSTKIT_HELD_EVENTS_H_
#define HOSTKIT_HELD_EVENTS_H_

#include <deque>
#include <map>
#include <vector>

#include "hostkit/sender_proof.h"
#include "include/cef_base.h"

namespace hostkit {

struct HeldEvent {
  FrameKey frame;
  CefString name;
  CefString script;  // The uCef.callFunction script that delivers it.
};

struct HeldEventBounds {
  int max_per_frame;
  int max_per_browser;
};
// The bounds of message/requests.h.
HeldEventBounds DefaultHeldEventBounds();

class HeldEvents {
 public:
  explicit HeldEvents(HeldEventBounds bounds = DefaultHeldEventBounds());
  ~HeldEvents();
  HeldEvents(const HeldEvents&) = delete;
  HeldEvents& operator=(const HeldEvents&) = delete;

  // False, holding nothing, when the frame's or its browser's bound is
  // reached.
  bool Hold(HeldEvent event);
  // The frame's events in the order they were held; none are kept.
  std::deque<HeldEvent> Take(const FrameKey& frame);
  // Every event of the browser's frames, frame by frame; none are kept.
  std::vector<HeldEvent> TakeBrowser(int browser_id);

 private:
  const HeldEventBounds bounds_;
  std::map<FrameKey, std::deque<HeldEvent>> held_;
  std::map<int, int> browser_counts_;
};

}  // namespace hostkit

#endif  // HOSTKIT_HELD_EVENTS_H_
