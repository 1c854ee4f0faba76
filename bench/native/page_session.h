// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// One page of the CEF stand-in's render process with the product's
// application object, its script context entered for as long as the session
// lives, so that benchmarks can make script values and call into the page.
#ifndef BENCH_NATIVE_PAGE_SESSION_H_
#define BENCH_NATIVE_PAGE_SESSION_H_

#include <memory>
#include <string>

#include "app/bramble_app.h"
#include "bench/native/payload.h"
#include "cefsim/test_api/in_process_renderer.h"
#include "include/cef_frame.h"
#include "include/cef_v8.h"

namespace bench {

class PageSession {
 public:
  PageSession();
  PageSession(const PageSession&) = delete;
  PageSession& operator=(const PageSession&) = delete;
  ~PageSession();

  // The value of |code|, or null when it threw (the error is printed).
  CefRefPtr<CefV8Value> Eval(const std::string& code);

  // The script arguments of client.TriggerEvent for |payload|: the event
  // name "e", then the payload's arguments as script values.
  CefV8ValueList EventArguments(const PayloadCase& payload);

  // The page's client.TriggerEvent.
  CefRefPtr<CefV8Value> trigger_event() const { return trigger_event_; }
  CefRefPtr<CefFrame> main_frame() const;
  // The page's JSON sender (json_peer.h), sending through the main frame.
  CefRefPtr<CefV8Value> json_sender() const { return json_sender_; }

  // Drops the messages the page has sent so far and returns how many.
  size_t TakeSentMessages();
  // The last message the page sent, or null.
  CefRefPtr<CefProcessMessage> LastSentMessage() const;

 private:
  std::unique_ptr<cefsim::InProcessRenderer> renderer_;
  CefRefPtr<cefsim::Browser> browser_;
  CefRefPtr<CefV8Context> context_;
  CefRefPtr<CefV8Value> json_parse_;
  CefRefPtr<CefV8Value> trigger_event_;
  CefRefPtr<CefV8Value> json_sender_;
};

}  // namespace bench

#endif  // BENCH_NATIVE_PAGE_SESSION_H_
