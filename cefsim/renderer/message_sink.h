// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Where the messages that frames send go. Frames keep no record of them
// (a record would keep every event alive for the life of its frame): the
// process has one sink, which the channel's renderer fills while a host
// drives it, and which tests read through the test API's recorder.
#ifndef CEFSIM_RENDERER_MESSAGE_SINK_H_
#define CEFSIM_RENDERER_MESSAGE_SINK_H_

#include <functional>

#include "include/cef_frame.h"
#include "include/cef_process_message.h"

namespace cefsim {

// Called for every message a frame sends, with the frame it went through.
using ProcessMessageSink =
    std::function<void(CefRefPtr<CefFrame> frame,
                       CefProcessId target,
                       CefRefPtr<CefProcessMessage> message)>;

// Process-wide; an empty function removes the sink.
void SetProcessMessageSink(ProcessMessageSink sink);

}  // namespace cefsim

#endif  // CEFSIM_RENDERER_MESSAGE_SINK_H_
