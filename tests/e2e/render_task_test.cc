// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// CefPostTask(TID_RENDERER) from a thread of the render process's own, in a
// real render process that waits for the host: the post wakes the render
// thread, as a task posted to Chromium's main thread wakes its message pump
// (MessagePumpDefault::ScheduleWork), and the task runs there.
#include <chrono>

#include "gtest/gtest.h"
#include "tests/e2e/renderer_fixture.h"

namespace e2e {
namespace {

TEST_F(RendererTest, ATaskPostedFromAnotherThreadWakesTheWaitingRenderer) {
  host::RendererOptions options = RendererIn(directory_);
  options.executable = BRAMBLE_POSTING_RENDERER;
  ASSERT_TRUE(host_.Start(options)) << host_.error() << "\n"
                                    << host_.StandardError();
  browser_ = host_.CreateBrowser(0);
  ASSERT_TRUE(browser_) << host_.error();
  // The page's context starts the handler's posting thread.
  Load(main_frame(), "1");
  // The host now sends nothing: only the posted task can make the renderer
  // speak. The limit is for a loaded machine; the task is due in 0.1 s.
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::seconds(kUnderAddressSanitizer ? 120 : 30);
  std::vector<host::ReceivedMessage> messages;
  while (messages.empty() && std::chrono::steady_clock::now() < deadline) {
    ASSERT_TRUE(
        host_.session_for_testing().Receive(std::chrono::milliseconds(100)))
        << host_.error();
    messages = host_.TakeMessages();
  }
  ASSERT_EQ(messages.size(), 1u) << "the renderer never ran the posted task";
  CefRefPtr<CefProcessMessage> message = messages[0].message;
  EXPECT_EQ(message->GetName().ToString(), "posted");
  CefRefPtr<CefListValue> args = message->GetArgumentList();
  EXPECT_TRUE(args->GetBool(0)) << "CefCurrentlyOn(TID_RENDERER) in the task";
  EXPECT_TRUE(args->GetBool(1)) << "the task ran on the render thread";
  EXPECT_TRUE(args->GetBool(2)) << "CefCurrentlyOn(TID_RENDERER) was true "
                                   "on the posting thread";
  EXPECT_EQ(messages[0].frame, main_frame());
  EXPECT_TRUE(host_.Quit()) << host_.error();
}

}  // namespace
}  // namespace e2e
