// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include <utility>

#include "cefsim/test_api/sent_messages.h"

namespace cefsim {

SentMessageRecorder::SentMessageRecorder() {
  SetProcessMessageSink([this](CefRefPtr<CefFrame> frame, CefProcessId target,
                               CefRefPtr<CefProcessMessage> message) {
    messages_.push_back({frame, target, message});
  });
}

SentMessageRecorder::~SentMessageRecorder() {
  SetProcessMessageSink(nullptr);
}

std::vector<SentMessage> SentMessageRecorder::Take() {
  std::vector<SentMessage> taken;
  taken.swap(messages_);
  return taken;
}

std::vector<SentMessage> SentMessageRecorder::TakeSentThrough(
    CefRefPtr<CefFrame> frame) {
  std::vector<SentMessage> taken;
  std::vector<SentMessage> kept;
  for (SentMessage& sent : messages_)
    (sent.frame.get() == frame.get() ? taken : kept).push_back(std::move(sent));
  messages_.swap(kept);
  return taken;
}

}  // namespace cefsim
