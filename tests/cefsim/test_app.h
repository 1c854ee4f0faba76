// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// A fake application for driving the stand-in: records the callbacks it gets
// and runs optional hooks in them.
#ifndef TESTS_CEFSIM_TEST_API_APP_H_
#define TESTS_CEFSIM_TEST_API_APP_H_

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cefsim/test_api/counters.h"
#include "cefsim/test_api/render_process.h"
#include "gtest/gtest.h"
#include "include/cef_app.h"

namespace cefsim_test {

class TestApp : public CefApp, public CefRenderProcessHandler {
 public:
  // Names of the callbacks in the order they came.
  std::vector<std::string> calls;
  bool provide_handler = true;

  std::function<void(const CefString&, CefRefPtr<CefCommandLine>)>
      on_command_line;
  std::function<void()> on_webkit_initialized;
  std::function<void(CefRefPtr<CefFrame>, CefRefPtr<CefV8Context>)>
      on_context_created;
  std::function<void(CefRefPtr<CefFrame>, CefRefPtr<CefV8Context>)>
      on_context_released;
  std::function<void(CefRefPtr<CefV8Exception>, CefRefPtr<CefV8StackTrace>)>
      on_uncaught_exception;
  // Its answer is OnProcessMessageReceived's; without it, false.
  std::function<
      bool(CefRefPtr<CefFrame>, CefProcessId, CefRefPtr<CefProcessMessage>)>
      on_process_message;

  int CallCount(const std::string& name) const;

  void OnBeforeCommandLineProcessing(
      const CefString& process_type,
      CefRefPtr<CefCommandLine> command_line) override;
  CefRefPtr<CefRenderProcessHandler> GetRenderProcessHandler() override;
  void OnWebKitInitialized() override;
  void OnBrowserCreated(CefRefPtr<CefBrowser> browser,
                        CefRefPtr<CefDictionaryValue> extra_info) override;
  void OnBrowserDestroyed(CefRefPtr<CefBrowser> browser) override;
  void OnContextCreated(CefRefPtr<CefBrowser> browser,
                        CefRefPtr<CefFrame> frame,
                        CefRefPtr<CefV8Context> context) override;
  void OnContextReleased(CefRefPtr<CefBrowser> browser,
                         CefRefPtr<CefFrame> frame,
                         CefRefPtr<CefV8Context> context) override;
  void OnUncaughtException(CefRefPtr<CefBrowser> browser,
                           CefRefPtr<CefFrame> frame,
                           CefRefPtr<CefV8Context> context,
                           CefRefPtr<CefV8Exception> exception,
                           CefRefPtr<CefV8StackTrace> stack_trace) override;

  bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser,
                                CefRefPtr<CefFrame> frame,
                                CefProcessId source_process,
                                CefRefPtr<CefProcessMessage> message) override;

  IMPLEMENT_REFCOUNTING(TestApp);
};

// Every test ends with nothing that the stand-in made still alive.
class CefsimTest : public testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(0, cefsim::LiveObjectCount()); }
};

// A TestApp and a render process over it, not started. The hooks, which
// capture the test body's locals, are cleared before the process ends; then
// the process holds no reference to the application.
class RenderProcessFixture : public CefsimTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  CefRefPtr<TestApp> app_;
  std::unique_ptr<cefsim::RenderProcess> process_;
};

}  // namespace cefsim_test

#endif  // TESTS_CEFSIM_TEST_API_APP_H_
