// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "tests/e2e/executable_page.h"

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cefsim/host/renderer_host.h"
#include "gtest/gtest.h"
#include "tests/e2e/renderer_fixture.h"

namespace e2e {
namespace {

class ExecutablePage : public round_trip::PageConnection {
 public:
  ExecutablePage() {
    char name[] = "/tmp/bramble-e2e-page-XXXXXX";
    if (mkdtemp(name))
      directory_ = name;
    EXPECT_FALSE(directory_.empty());
    EXPECT_TRUE(host_.Start(RendererIn(directory_))) << host_.error();
    browser_ = host_.CreateBrowser(0);
    EXPECT_TRUE(browser_) << host_.error();
    if (browser_) {
      EXPECT_TRUE(
          host_.LoadPage(browser_->GetMainFrame(), u"https://page.test/", {}))
          << host_.error();
    }
  }

  ~ExecutablePage() override {
    EXPECT_TRUE(host_.Quit()) << host_.error();
    EXPECT_EQ(host_.WaitForExit().code, 0) << host_.StandardError();
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }

  round_trip::PageScriptResult RunPageScript(
      const std::string& code) override {
    // Scripts the host handed to the frame meanwhile run first, as in CEF.
    EXPECT_TRUE(host_.WaitForPending()) << host_.error();
    if (!browser_)
      return {false, "", "no browser"};
    const cefsim::channel::ScriptOutcome outcome =
        host_.ExecuteJavaScript(browser_->GetMainFrame(), Utf16(code));
    return {outcome.ok, outcome.value, outcome.exception};
  }

  std::vector<round_trip::ReceivedMessage> TakeMessages() override {
    EXPECT_TRUE(host_.WaitForPending()) << host_.error();
    std::vector<round_trip::ReceivedMessage> received;
    for (const host::ReceivedMessage& message : host_.TakeMessages())
      received.push_back({message.frame.get(), message.message});
    return received;
  }

 private:
  std::string directory_;
  host::RendererHost host_;
  CefRefPtr<host::RemoteBrowser> browser_;
};

}  // namespace

std::unique_ptr<round_trip::PageConnection> CreateExecutablePage() {
  return std::make_unique<ExecutablePage>();
}

}  // namespace e2e
