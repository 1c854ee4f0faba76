// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// What the frames of an in-process render process send, kept for tests and
// tools that read it (the process's message sink, message_sink.h).
#ifndef CEFSIM_TEST_API_SENT_MESSAGES_H_
#define CEFSIM_TEST_API_SENT_MESSAGES_H_

#include <vector>

#include "cefsim/renderer/message_sink.h"
#include "include/cef_frame.h"
#include "include/cef_process_message.h"

namespace cefsim {

struct SentMessage {
  CefRefPtr<CefFrame> frame;  // The frame it was sent through.
  CefProcessId target;
  CefRefPtr<CefProcessMessage> message;
};

// The process's sink while it lives: it keeps what frames send, in order,
// until it is taken. One at a time, like the sink.
class SentMessageRecorder {
 public:
  SentMessageRecorder();
  SentMessageRecorder(const SentMessageRecorder&) = delete;
  SentMessageRecorder& operator=(const SentMessageRecorder&) = delete;
  ~SentMessageRecorder();

  // Everything sent since the last Take; the recorder keeps none of it.
  std::vector<SentMessage> Take();
  // What was sent through |frame| since then; the rest stays.
  std::vector<SentMessage> TakeSentThrough(CefRefPtr<CefFrame> frame);

  const std::vector<SentMessage>& messages() const { return messages_; }

 private:
  std::vector<SentMessage> messages_;
};

}  // namespace cefsim

#endif  // CEFSIM_TEST_API_SENT_MESSAGES_H_
