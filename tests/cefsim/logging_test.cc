// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// CEF's logging and thread checks as hosts and the product use them:
// include/base/cef_logging.h (LOG, CHECK, DCHECK; a FATAL message ends the
// process, libcef_dll/base/cef_logging.cc hands each message to cef_log),
// include/cef_task.h (CefCurrentlyOn) and include/wrapper/cef_helpers.h
// (CEF_REQUIRE_UI_THREAD, a DCHECK).
#include <string>
#include <thread>

#include "gtest/gtest.h"
#include "include/base/cef_logging.h"
#include "include/cef_task.h"
#include "include/wrapper/cef_helpers.h"

namespace {

int g_evaluations = 0;

int Evaluated() {
  return ++g_evaluations;
}

bool OnUiThreadFromAnotherThread() {
  bool on_ui = true;
  std::thread([&on_ui] { on_ui = CefCurrentlyOn(TID_UI); }).join();
  return on_ui;
}

class LoggingTest : public testing::Test {
 protected:
  void SetUp() override {
    g_evaluations = 0;
    // The checks below die on threads of their own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
};

TEST_F(LoggingTest, AMessageIsWrittenWithItsSeverityFileAndLine) {
  testing::internal::CaptureStderr();
  LOG(WARNING) << "value " << Evaluated();
  const int line = __LINE__ - 1;
  EXPECT_EQ(
      testing::internal::GetCapturedStderr(),
      "[WARNING:logging_test.cc(" + std::to_string(line) + ")] value 1\n");
}

TEST_F(LoggingTest, WhatIsStreamedIsEvaluatedOnlyWhenTheMessageIsWritten) {
  testing::internal::CaptureStderr();
  LOG_IF(ERROR, false) << Evaluated();
  VLOG(1) << Evaluated();  // Verbose logging is off.
  CHECK(true) << Evaluated();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(g_evaluations, 0);
}

TEST_F(LoggingTest, FatalMessagesAndFailedChecksEndTheProcess) {
  EXPECT_DEATH(LOG(FATAL) << "gone", "FATAL:logging_test.cc.*gone");
  EXPECT_DEATH(CHECK(Evaluated() == 0) << "why", "Check failed: .*why");
}

TEST_F(LoggingTest, DchecksRunOnlyInDebugBuilds) {
#if DCHECK_IS_ON()
  EXPECT_DEATH(DCHECK(Evaluated() == 0), "Check failed: Evaluated\\(\\) == 0");
  DCHECK(Evaluated() == 1);
  EXPECT_EQ(g_evaluations, 1);
#else
  DCHECK(Evaluated() == 0);  // Compiled, never evaluated.
  EXPECT_EQ(g_evaluations, 0);
#endif
}

TEST_F(LoggingTest, TheMainThreadIsTheUiThreadAndNoOtherIs) {
  EXPECT_TRUE(CefCurrentlyOn(TID_UI));
  EXPECT_FALSE(CefCurrentlyOn(TID_IO));
  EXPECT_FALSE(CefCurrentlyOn(TID_RENDERER));
  EXPECT_FALSE(OnUiThreadFromAnotherThread());
}

TEST_F(LoggingTest, RequiringTheUiThreadElsewhereFailsInDebugBuilds) {
  CEF_REQUIRE_UI_THREAD();
  auto elsewhere = [] { std::thread([] { CEF_REQUIRE_UI_THREAD(); }).join(); };
#if DCHECK_IS_ON()
  EXPECT_DEATH(elsewhere(), "Check failed: CefCurrentlyOn\\(TID_UI\\)");
#else
  elsewhere();
#endif
}

}  // namespace
