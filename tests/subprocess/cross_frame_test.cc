// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Frames of one render process share one script engine: a page reaches its
// parent's and its sub-frames' globals, and a function taken from one frame
// goes on working after that frame navigated or was removed. The bridge must
// then send what CEF would: through the main frame of the frame whose client
// was called, or nothing when that frame is gone.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cefsim/test_api/render_process.h"
#include "include/cef_browser.h"
#include "tests/subprocess/support/bridge_fixture.h"

namespace {

using CrossFrameTest = testing_support::SubFrameBridgeTest;

// The sub-frame's own arrays, made in its context, converted by its
// parent's client.
TEST_F(CrossFrameTest, SubFrameCallsItsParentsClientWithItsOwnArrays) {
  EXPECT_EQ(Run(sub_,
                "parent.client.TriggerEvent('fromSub', [1, [true, 'x']], "
                "[], new Array(2));"
                "parent.uCef.triggerEvent('viaScript', [[null]]);"),
            "");
  EXPECT_EQ(
      TakeSent(main_),
      (std::vector<std::string>{
          "TriggerClientEvent [string \"fromSub\", int 3, "
          "list [double 1, list [bool true, string \"x\"]], list [], "
          "list [null, null]]",
          "TriggerClientEvent [string \"viaScript\", int 1, list [null]]"}));
}

TEST_F(CrossFrameTest, ParentCallsItsSubFramesClient) {
  EXPECT_EQ(Run(main_,
                "frames[0].uCef.triggerEvent('down', [frames.length]);"
                "frames[0].client.TriggerEvent('direct');"),
            "");
  // The sub-frame's client sends through the main frame like any other.
  EXPECT_EQ(TakeSent(main_),
            (std::vector<std::string>{
                "TriggerClientEvent [string \"down\", int 1, double 1]",
                "TriggerClientEvent [string \"direct\", int 0]"}));
}

// CEF calls the handler while the function object lives; the handler's frame
// has navigated, so it still has its browser and sends as before.
TEST_F(CrossFrameTest, FunctionKeptAcrossItsFramesNavigationStillSends) {
  EXPECT_EQ(Run(main_, "globalThis.kept = frames[0].client.TriggerEvent;"), "");
  Reload(sub_);
  EXPECT_EQ(Run(main_, "kept('afterNavigation', [2]);"), "");
  EXPECT_EQ(TakeSent(main_),
            (std::vector<std::string>{
                "TriggerClientEvent [string \"afterNavigation\", int 1, "
                "list [double 2]]"}));
}

// A removed frame has no browser: nothing is sent, and nothing fails.
TEST_F(CrossFrameTest, FunctionKeptAfterItsFrameWasRemovedSendsNothing) {
  EXPECT_EQ(Run(main_, "globalThis.kept = frames[0].client.TriggerEvent;"), "");
  process().RemoveFrame(sub_);
  EXPECT_EQ(nullptr, sub_->GetBrowser());
  EXPECT_EQ(Run(main_, "kept('afterRemoval', [3]); frames.length"), "");
  EXPECT_EQ(TakeSent(main_), std::vector<std::string>{});
  EXPECT_EQ(TakeSent(sub_), std::vector<std::string>{});
}

TEST_F(CrossFrameTest, EveryFrameNamesItsWindowThreeWays) {
  for (CefRefPtr<CefFrame> frame : {main_, sub_}) {
    EXPECT_EQ(Run(frame,
                  "if (!(window === globalThis && self === globalThis &&"
                  "      window.uCef === uCef && top === parent.top))"
                  "  throw Error('window names');"),
              "");
  }
}

}  // namespace
