// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "tests/cefsim/script_fixture.h"

namespace cefsim_test {

void ScriptTest::SetUp() {
  RenderProcessFixture::SetUp();
  // The tests read what reaches OnUncaughtException.
  process_->set_uncaught_exception_stack_size(10);
  process_->Start();
  browser_ = process_->CreateBrowser(0);
  process_->LoadFrame(browser_->GetMainFrame(), "https://page.test/");
  context_ = browser_->GetMainFrame()->GetV8Context();
  ASSERT_TRUE(context_);
  ASSERT_TRUE(context_->Enter());
}

void ScriptTest::TearDown() {
  if (context_)
    context_->Exit();
  context_ = nullptr;
  browser_ = nullptr;
  RenderProcessFixture::TearDown();
}

CefRefPtr<CefV8Value> ScriptTest::Eval(const std::string& code) {
  CefRefPtr<CefV8Value> retval;
  CefRefPtr<CefV8Exception> exception;
  bool ok =
      context_->Eval(code, "https://page.test/test.js", 1, retval, exception);
  EXPECT_TRUE(ok) << code << ": "
                  << (exception ? exception->GetMessage().ToString() : "");
  return retval;
}

std::string ScriptTest::EvalToString(const std::string& code) {
  CefRefPtr<CefV8Value> retval;
  CefRefPtr<CefV8Exception> exception;
  if (!context_->Eval("String(" + code + ")", "https://page.test/test.js", 1,
                      retval, exception)) {
    return "exception: " + exception->GetMessage().ToString();
  }
  return retval->GetStringValue().ToString();
}

}  // namespace cefsim_test
