// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// One readable line for each thing that reaches the host.
#ifndef DEMO_EVENT_LINE_H_
#define DEMO_EVENT_LINE_H_

#include <string>

#include "hostkit/client_event_decoder.h"
#include "include/cef_frame.h"
#include "include/cef_process_message.h"

namespace demo {

// "frame 1 (main)", "frame 2 (subframe1)", "frame 3 (cross-site)": the
// name CEF gives a sub-frame.
std::string DescribeFrame(CefRefPtr<CefFrame> frame);

// A URL as the demo prints it, escaped as page text is: a long data: URL cut
// to its start and size.
std::string ShortUrl(const std::string& url);

// A "TriggerClientEvent" as the host kit decoded it into |decoded|:
//   TriggerClientEvent "chat" via frame 1 (main): 2 arguments: string "hi",
//   bool true
// Other messages show their name and entries; malformed events why.
std::string DescribeMessage(CefRefPtr<CefFrame> frame,
                            CefRefPtr<CefProcessMessage> message,
                            const hostkit::DecodeResult& decoded);

}  // namespace demo

#endif  // DEMO_EVENT_LINE_H_
