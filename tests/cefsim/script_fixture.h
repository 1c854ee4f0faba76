// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// A render process with one loaded main frame whose context is entered for the
// test body.
#ifndef TESTS_CEFSIM_SCRIPT_FIXTURE_H_
#define TESTS_CEFSIM_SCRIPT_FIXTURE_H_

#include <string>

#include "cefsim/test_api/render_process.h"
#include "include/cef_v8.h"
#include "tests/cefsim/test_app.h"

namespace cefsim_test {

class ScriptTest : public RenderProcessFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Evaluates |code| in the entered context; fails the test on an exception.
  CefRefPtr<CefV8Value> Eval(const std::string& code);
  // String(result) of |code|, or "exception: <message>".
  std::string EvalToString(const std::string& code);

  CefRefPtr<cefsim::Browser> browser_;
  CefRefPtr<CefV8Context> context_;
};

}  // namespace cefsim_test

#endif  // TESTS_CEFSIM_SCRIPT_FIXTURE_H_
