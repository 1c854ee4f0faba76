// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// A page in a render process, as the browser process sees it: page scripts
// run in it, and the messages it sends come out of it. The round trip tests
// run over every kind of connection: the render process in this process
// (CreateInProcessPage, round_trips) and the real executable started as
// its own process (e2e::CreateExecutablePage, e2e_tests).
#ifndef TESTS_ROUND_TRIP_PAGE_CONNECTION_H_
#define TESTS_ROUND_TRIP_PAGE_CONNECTION_H_

#include <memory>
#include <string>
#include <vector>

#include "include/cef_frame.h"
#include "include/cef_process_message.h"

namespace round_trip {

struct ReceivedMessage {
  // The frame the message came through; the host answers through it with
  // CefFrame::ExecuteJavaScript.
  CefRefPtr<CefFrame> frame;
  CefRefPtr<CefProcessMessage> message;
};

struct PageScriptResult {
  bool ok = false;
  std::string value;      // String(completion value), UTF-8, when ok.
  std::string exception;  // When not ok.
};

class PageConnection {
 public:
  virtual ~PageConnection() = default;

  // Runs |code| in the main frame's script context, as the page's own
  // script. Page scripts run to their end before the host sees anything.
  virtual PageScriptResult RunPageScript(const std::string& code) = 0;

  // The messages sent to the browser process since the last call, in order.
  virtual std::vector<ReceivedMessage> TakeMessages() = 0;
};

// A loaded page over the stand-in's in-process render process and the
// product's application object.
std::unique_ptr<PageConnection> CreateInProcessPage();

}  // namespace round_trip

#endif  // TESTS_ROUND_TRIP_PAGE_CONNECTION_H_
