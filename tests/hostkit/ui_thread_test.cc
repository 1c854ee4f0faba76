// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The dispatcher belongs to the browser process's UI thread; a debug build
// stops a host that uses it from another thread, as CEF's own
// CEF_REQUIRE_UI_THREAD (include/wrapper/cef_helpers.h) does.
#include <thread>

#include "gtest/gtest.h"
#include "hostkit/client_event_dispatcher.h"
#include "include/base/cef_logging.h"
#include "tests/hostkit/recording_frame.h"
#include "tests/hostkit/test_values.h"

namespace hostkit {
namespace {

TEST(UiThreadTest, TheDispatcherIsUsedOnTheUiThreadOnly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ClientEventDispatcher dispatcher;
  int handled = 0;
  dispatcher.SetHandler("chat", [&handled](CefRefPtr<CefFrame>,
                                           const ClientEvent&) { ++handled; });
  CefRefPtr<CefFrame> frame(new hostkit_test::RecordingFrame());
  auto message = [] {
    return hostkit_test::ClientEventMessage(u"chat", {hostkit_test::Int(1)});
  };
  EXPECT_EQ(dispatcher.Dispatch(frame, message()), DispatchOutcome::kHandled);
  EXPECT_EQ(handled, 1);
  auto from_another_thread = [&] {
    std::thread([&] { dispatcher.Dispatch(frame, message()); }).join();
  };
  auto set_from_another_thread = [&] {
    std::thread([&] { dispatcher.SetHandler("chat", nullptr); }).join();
  };
#if DCHECK_IS_ON()
  EXPECT_DEATH(from_another_thread(), "Check failed: CefCurrentlyOn");
  EXPECT_DEATH(set_from_another_thread(), "Check failed: CefCurrentlyOn");
#else
  // Release builds do not check, as CEF's do not.
  from_another_thread();
  EXPECT_EQ(handled, 2);
#endif
}

}  // namespace
}  // namespace hostkit
