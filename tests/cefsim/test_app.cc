// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "tests/cefsim/test_app.h"

#include <algorithm>

namespace cefsim_test {

// Counts exact, case-sensitive matches in calls, so a callback that has not come yet gives 0.
int TestApp::CallCount(const std::string& name) const {
  return static_cast<int>(std::count(calls.begin(), calls.end(), name));
}

void TestApp::OnBeforeCommandLineProcessing(
    const CefString& process_type,
    CefRefPtr<CefCommandLine> command_line) {
  // The name is recorded before the hook runs, so a hook that reads calls finds its own callback
  // already there; the other callbacks keep this order too.
  calls.push_back("OnBeforeCommandLineProcessing");
  if (on_command_line)
    on_command_line(process_type, command_line);
}

CefRefPtr<CefRenderProcessHandler> TestApp::GetRenderProcessHandler() {
  // Recorded even when provide_handler is false, so a test can tell a refused request from one
  // that was not made.
  calls.push_back("GetRenderProcessHandler");
  if (!provide_handler)
    return nullptr;
  // The application is its own handler, so a reference to the handler counts as one to the TestApp
  // and shows up in TearDown's HasOneRef check.
  return this;
}

void TestApp::OnWebKitInitialized() {
  calls.push_back("OnWebKitInitialized");
  if (on_webkit_initialized)
    on_webkit_initialized();
}

void TestApp::OnBrowserCreated(CefRefPtr<CefBrowser> browser,
                               CefRefPtr<CefDictionaryValue> extra_info) {
  calls.push_back("OnBrowserCreated");
}

void TestApp::OnBrowserDestroyed(CefRefPtr<CefBrowser> browser) {
  calls.push_back("OnBrowserDestroyed");
}

void TestApp::OnContextCreated(CefRefPtr<CefBrowser> browser,
                               CefRefPtr<CefFrame> frame,
                               CefRefPtr<CefV8Context> context) {
  calls.push_back("OnContextCreated");
  if (on_context_created)
    on_context_created(frame, context);
}

void TestApp::OnContextReleased(CefRefPtr<CefBrowser> browser,
                                CefRefPtr<CefFrame> frame,
                                CefRefPtr<CefV8Context> context) {
  calls.push_back("OnContextReleased");
  if (on_context_released)
    on_context_released(frame, context);
}

void TestApp::OnUncaughtException(CefRefPtr<CefBrowser> browser,
                                  CefRefPtr<CefFrame> frame,
                                  CefRefPtr<CefV8Context> context,
                                  CefRefPtr<CefV8Exception> exception,
                                  CefRefPtr<CefV8StackTrace> stack_trace) {
  calls.push_back("OnUncaughtException");
  if (on_uncaught_exception)
    on_uncaught_exception(exception, stack_trace);
}

bool TestApp::OnProcessMessageReceived(CefRefPtr<CefBrowser> browser,
                                       CefRefPtr<CefFrame> frame,
                                       CefProcessId source_process,
                                       CefRefPtr<CefProcessMessage> message) {
  calls.push_back("OnProcessMessageReceived");
  // A mismatch fails the test but does not return, so the hook still runs.
  EXPECT_EQ(browser.get(), frame->GetBrowser().get());
  // The emptiness test comes first because calling an empty std::function throws
  // std::bad_function_call.
  return on_process_message &&
         on_process_message(frame, source_process, message);
}

void RenderProcessFixture::SetUp() {
  app_ = new TestApp();
  process_ = std::make_unique<cefsim::RenderProcess>(app_);
}

void RenderProcessFixture::TearDown() {
  // The test body has returned by now, so a hook run while the process ends would use dead locals.
  // Clearing also drops any references the hooks captured, which could otherwise upset the checks
  // below.
  app_->on_command_line = nullptr;
  app_->on_webkit_initialized = nullptr;
  app_->on_context_created = nullptr;
  app_->on_context_released = nullptr;
  app_->on_uncaught_exception = nullptr;
  app_->on_process_message = nullptr;
  process_.reset();
  EXPECT_TRUE(app_->HasOneRef());
  app_ = nullptr;
  // Runs last, since the live object count can be expected to be 0 only after the process and the
  // application have been let go.
  CefsimTest::TearDown();
}

}  // namespace cefsim_test
