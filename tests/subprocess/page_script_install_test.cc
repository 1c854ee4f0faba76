// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The page script is installed by the engine while it makes each context,
// as Chromium installs extensions: a copy that throws or does not parse
// makes Blink's CHECK on the new context end the render process at the
// first page. What the product ships must therefore install cleanly.
#include <string>

#include <gtest/gtest.h>

#include "app/bramble_app.h"
#include "cefsim/test_api/counters.h"
#include "cefsim/test_api/render_process.h"
#include "include/cef_v8.h"
#include "script/extension_code.h"

namespace {

// The product's handler, with another copy of the page script.
class AppWithScript : public CefApp, public CefRenderProcessHandler {
 public:
  explicit AppWithScript(std::u16string script) : script_(std::move(script)) {}

  CefRefPtr<CefRenderProcessHandler> GetRenderProcessHandler() override {
    return this;
  }
  void OnWebKitInitialized() override {
    CefRegisterExtension("cefExtension", CefString(script_), nullptr);
  }
  void OnContextCreated(CefRefPtr<CefBrowser> browser,
                        CefRefPtr<CefFrame> frame,
                        CefRefPtr<CefV8Context> context) override {
    product_->OnContextCreated(browser, frame, context);
  }

 private:
  const std::u16string script_;
  CefRefPtr<bramble_app> product_ = new bramble_app();

  IMPLEMENT_REFCOUNTING(AppWithScript);
};

struct ScriptCase {
  const char* name;
  std::u16string script;
  bool installs;
};

class PageScriptInstallTest : public testing::TestWithParam<ScriptCase> {};

TEST_P(PageScriptInstallTest, FramesGetTheBridgeOnlyFromAWorkingScript) {
  const ScriptCase& c = GetParam();
  const auto load_pages = [&c] {
    cefsim::RenderProcess process(new AppWithScript(c.script));
    process.Start();
    CefRefPtr<cefsim::Browser> browser = process.CreateBrowser(1);
    for (const auto& frame : browser->frames())
      process.LoadFrame(frame, "file:///page.html");
    for (const auto& frame : browser->frames()) {
      cefsim::ScriptResult result = process.ExecuteJavaScript(
          frame, "typeof uCef.triggerEvent + typeof client.TriggerEvent");
      EXPECT_TRUE(result.ok) << result.exception;
      EXPECT_EQ("functionfunction", result.value);
    }
  };
  if (!c.installs) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(load_pages(), "Check failed: !context.IsEmpty");
    return;
  }
  load_pages();
  EXPECT_EQ(0, cefsim::LiveObjectCount());
}

INSTANTIATE_TEST_SUITE_P(
    Copies,
    PageScriptInstallTest,
    testing::Values(ScriptCase{"shipped", kExtensionCode, true},
                    ScriptCase{"throws",
                               std::u16string(kExtensionCode) +
                                   u"\nthrow new Error('broken copy');\n",
                               false},
                    ScriptCase{
                        "does_not_parse",
                        std::u16string(kExtensionCode) + u"\nvar uCef = {;\n",
                        false}),
    [](const testing::TestParamInfo<ScriptCase>& info) {
      return std::string(info.param.name);
    });

}  // namespace
