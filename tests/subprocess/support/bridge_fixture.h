// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// A render process of the CEF stand-in with the product's application object,
// for tests that run real page scripts. Every test ends with no stand-in
// object left alive: the product's reference counting is checked there.
#ifndef TESTS_SUBPROCESS_SUPPORT_BRIDGE_FIXTURE_H_
#define TESTS_SUBPROCESS_SUPPORT_BRIDGE_FIXTURE_H_

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/bramble_app.h"
#include "cefsim/test_api/in_process_renderer.h"
#include "include/cef_browser.h"
#include "include/cef_frame.h"
#include "include/cef_v8.h"

namespace testing_support {

class BridgeTest : public ::testing::Test {
 public:
  // References held on a stand-in frame right now.
  static int RefCount(CefFrame* frame);

 protected:
  BridgeTest();
  ~BridgeTest() override;

  void SetUp() override;
  void TearDown() override;

  // A browser with a main frame and |subframes| sub-frames, every frame
  // loaded: each has a script context with the bridge installed. With
  // MainFrame::kRemote, the browser of a cross-site sub-frame's renderer:
  // only the sub-frames are here, and GetMainFrame gives null.
  CefRefPtr<CefBrowser> OpenBrowser(
      int subframes = 0,
      cefsim::MainFrame main_frame = cefsim::MainFrame::kLocal);
  CefRefPtr<CefFrame> SubFrame(CefRefPtr<CefBrowser> browser, int index);
  // Loads the frame again: a new script context (made at once), the old one
  // released.
  void Reload(CefRefPtr<CefFrame> frame);

  // Runs |code| in the frame as a page script; returns the message of the
  // uncaught exception it threw, or "" when none.
  std::string Run(CefRefPtr<CefFrame> frame, const std::string& code);
  // Evaluates |code| in the frame's context and returns its value; the
  // context stays entered until the test ends or Leave is called.
  CefRefPtr<CefV8Value> Eval(CefRefPtr<CefFrame> frame,
                             const std::string& code);
  void Leave();

  // Messages sent through |frame| since the last call, as MessageText; the
  // fixture holds none of them afterwards.
  std::vector<std::string> TakeSent(CefRefPtr<CefFrame> frame);
  // The same as the messages themselves, for those too big to read as text.
  std::vector<CefRefPtr<CefProcessMessage>> TakeSentMessages(
      CefRefPtr<CefFrame> frame);

  cefsim::RenderProcess& process() { return renderer_->process(); }

  CefRefPtr<bramble_app> app_;

 private:
  std::unique_ptr<cefsim::InProcessRenderer> renderer_;
  std::vector<CefRefPtr<CefV8Context>> entered_;
};

// A page loaded with the bridge, no sub-frame.
class PageBridgeTest : public BridgeTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  CefRefPtr<CefBrowser> browser_;
  CefRefPtr<CefFrame> main_;
};

// A page with one sub-frame, both loaded with the bridge.
class SubFrameBridgeTest : public BridgeTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  CefRefPtr<CefBrowser> browser_;
  CefRefPtr<CefFrame> main_;
  CefRefPtr<CefFrame> sub_;
};

}  // namespace testing_support

#endif  // TESTS_SUBPROCESS_SUPPORT_BRIDGE_FIXTURE_H_
