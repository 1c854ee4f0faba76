// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// A frame that records the scripts it is asked to run and nothing else.
#ifndef TESTS_HOSTKIT_RECORDING_FRAME_H_
#define TESTS_HOSTKIT_RECORDING_FRAME_H_

#include <vector>

#include "include/cef_browser.h"
#include "include/cef_frame.h"
#include "include/cef_v8.h"

namespace hostkit_test {

class RecordingFrame : public CefFrame {
 public:
  struct Script {
    CefString code;
    CefString url;
    int start_line;
  };

  std::vector<Script> scripts;
  bool valid = true;

  bool IsValid() override { return valid; }
  void LoadURL(const CefString&) override {}
  void ExecuteJavaScript(const CefString& code,
                         const CefString& script_url,
                         int start_line) override {
    scripts.push_back({code, script_url, start_line});
  }
  bool IsMain() override { return true; }
  bool IsFocused() override { return false; }
  CefString GetName() override { return CefString(); }
  int64 GetIdentifier() override { return 1; }
  CefRefPtr<CefFrame> GetParent() override { return nullptr; }
  CefString GetURL() override { return CefString("https://page.test/"); }
  CefRefPtr<CefBrowser> GetBrowser() override { return nullptr; }
  CefRefPtr<CefV8Context> GetV8Context() override { return nullptr; }
  void SendProcessMessage(CefProcessId, CefRefPtr<CefProcessMessage>) override {
  }

  IMPLEMENT_REFCOUNTING(RecordingFrame);
};

}  // namespace hostkit_test

#endif  // TESTS_HOSTKIT_RECORDING_FRAME_H_
