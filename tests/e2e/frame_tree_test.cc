// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The host's frames mirror the renderer's: named as the renderer named
// them (CefFrameHostImpl::RefreshAttributes: the frame's name, else its
// unique name), and no longer valid once their browser is closed.
#include <string>
#include <vector>

#include "tests/e2e/renderer_fixture.h"

namespace e2e {
namespace {

using FrameTreeTest = RendererTest;

TEST_F(FrameTreeTest, FramesCarryTheNamesTheRendererGaveThem) {
  for (const cefsim::MainFrame main_frame :
       {cefsim::MainFrame::kLocal, cefsim::MainFrame::kRemote}) {
    SCOPED_TRACE(main_frame == cefsim::MainFrame::kLocal ? "local main frame"
                                                         : "remote main frame");
    host::RendererHost renderer;
    ASSERT_TRUE(renderer.Start(RendererIn(directory_))) << renderer.error();
    CefRefPtr<host::RemoteBrowser> browser =
        renderer.CreateBrowser(3, main_frame, false, {u"left", u"", u"left"});
    ASSERT_TRUE(browser) << renderer.error();
    std::vector<std::string> names;
    for (const CefRefPtr<host::RemoteFrame>& frame : browser->frames())
      names.push_back(frame->GetName().ToString());
    EXPECT_EQ(names,
              (std::vector<std::string>{
                  "", "left", "<!--framePath //<!--frame1-->-->", "left"}));
    // The browser process has every frame, a main frame elsewhere included.
    EXPECT_EQ(browser->GetMainFrame(), browser->frames()[0]);
    EXPECT_EQ(browser->GetFrame("left"), browser->subframe(1));
    EXPECT_EQ(browser->GetFrame("<!--framePath //<!--frame1-->-->"),
              browser->subframe(2));
    EXPECT_EQ(browser->subframe(1)->GetParent(), browser->frames()[0]);
    ASSERT_TRUE(renderer.Quit()) << renderer.error();
    EXPECT_EQ(renderer.WaitForExit().code, 0);
  }
}

// A frame held after its browser closed is gone, as in CEF's browser
// process: scripts for it are not sent (the renderer would end on an unknown
// frame id).
TEST_F(FrameTreeTest, FramesOfAClosedBrowserAreInvalidAndSendNothing) {
  StartWithBrowser(1);
  CefRefPtr<host::RemoteFrame> main = main_frame();
  CefRefPtr<host::RemoteFrame> sub = subframe(1);
  ASSERT_TRUE(host_.CloseBrowser(browser_)) << host_.error();
  for (const CefRefPtr<host::RemoteFrame>& frame : {main, sub}) {
    EXPECT_FALSE(frame->IsValid());
    EXPECT_EQ(frame->GetBrowser(), nullptr);
    EXPECT_EQ(frame->GetParent(), nullptr);
    EXPECT_EQ(host_.FindFrame(frame->GetIdentifier()), nullptr);
    frame->ExecuteJavaScript("1", "late.js", 1);
    frame->LoadURL("https://page.test/late");
  }
  EXPECT_TRUE(main->IsMain()) << "whether a frame is main does not change";
  EXPECT_FALSE(sub->IsMain());
  EXPECT_FALSE(browser_->GetMainFrame());
  QuitCleanly();
}

}  // namespace
}  // namespace e2e
