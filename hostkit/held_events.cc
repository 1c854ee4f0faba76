// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "hostkit/held_events.h"

#include <utility>

#include "message/requests.h"

namespace hostkit {

HeldEventBounds DefaultHeldEventBounds() {
  return {requests::kMaxHeldEventsPerFrame, requests::kMaxHeldEventsPerBrowser};
}

HeldEvents::HeldEvents(HeldEventBounds bounds) : bounds_(bounds) {}

HeldEvents::~HeldEvents() = default;

bool HeldEvents::Hold(HeldEvent event) {
  const FrameKey key = event.frame;
  auto found = held_.find(key);
  const size_t frame_count = found == held_.end() ? 0 : found->second.size();
  int& browser_count = browser_counts_[key.first];
  if (frame_count >= static_cast<size_t>(bounds_.max_per_frame) ||
      browser_count >= bounds_.max_per_browser) {
    if (browser_count == 0)
      browser_counts_.erase(key.first);
    return false;
  }
  held_[key].push_back(std::move(event));
  ++browser_count;
  return true;
}

std::deque<HeldEvent> HeldEvents::Take(const FrameKey& frame) {
  auto found = held_.find(frame);
  if (found == held_.end())
    return {};
  std::deque<HeldEvent> events = std::move(found->second);
  held_.erase(found);
  auto count = browser_counts_.find(frame.first);
  if (count != browser_counts_.end()) {
    count->second -= static_cast<int>(events.size());
    if (count->second <= 0)
      browser_counts_.erase(count);
  }
  return events;
}

std::vector<HeldEvent> HeldEvents::TakeBrowser(int browser_id) {
  std::vector<HeldEvent> events;
  for (auto it = held_.begin(); it != held_.end();) {
    if (it->first.first == browser_id) {
      for (HeldEvent& event : it->second)
        events.push_back(std::move(event));
      it = held_.erase(it);
    } else {
      ++it;
    }
  }
  browser_counts_.erase(browser_id);
  return events;
}

}  // namespace hostkit
