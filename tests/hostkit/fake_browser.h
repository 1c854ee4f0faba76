// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// A browser of recorded frames for the request router's tests: each frame
// keeps the scripts it is asked to run; the browser lists its frames by id
// as CEF's browser-process CefBrowser does.
#ifndef TESTS_HOSTKIT_FAKE_BROWSER_H_
#define TESTS_HOSTKIT_FAKE_BROWSER_H_

#include <vector>

#include "include/cef_browser.h"
#include "include/cef_frame.h"
#include "include/cef_v8.h"

namespace hostkit_test {

class FakeBrowser;

class FakeFrame : public CefFrame {
 public:
  FakeFrame(FakeBrowser* browser, int64 id, bool main)
      : browser_(browser), id_(id), main_(main) {}

  std::vector<CefString> scripts;
  bool valid = true;
  CefString url = CefString("https://page.test/");

  bool IsValid() override { return valid; }
  void LoadURL(const CefString&) override {}
  void ExecuteJavaScript(const CefString& code,
                         const CefString&,
                         int) override {
    scripts.push_back(code);
  }
  bool IsMain() override { return main_; }
  bool IsFocused() override { return false; }
  CefString GetName() override { return CefString(); }
  int64 GetIdentifier() override { return id_; }
  CefRefPtr<CefFrame> GetParent() override { return nullptr; }
  CefString GetURL() override { return url; }
  CefRefPtr<CefBrowser> GetBrowser() override;
  CefRefPtr<CefV8Context> GetV8Context() override { return nullptr; }
  void SendProcessMessage(CefProcessId, CefRefPtr<CefProcessMessage>) override {
  }

 private:
  FakeBrowser* browser_;  // Outlives its frames' use in a test.
  int64 id_;
  bool main_;
  IMPLEMENT_REFCOUNTING(FakeFrame);
};

class FakeBrowser : public CefBrowser {
 public:
  explicit FakeBrowser(int id) : id_(id) {}

  // The first frame added is the main frame.
  CefRefPtr<FakeFrame> AddFrame(int64 id) {
    CefRefPtr<FakeFrame> frame(new FakeFrame(this, id, frames_.empty()));
    frames_.push_back(frame);
    return frame;
  }
  void RemoveFrame(int64 id) {
    for (size_t i = 0; i < frames_.size(); ++i) {
      if (frames_[i]->GetIdentifier() == id) {
        frames_[i]->valid = false;
        frames_.erase(frames_.begin() + i);
        return;
      }
    }
  }

  bool IsValid() override { return true; }
  CefRefPtr<CefBrowserHost> GetHost() override { return nullptr; }
  int GetIdentifier() override { return id_; }
  bool IsSame(CefRefPtr<CefBrowser> that) override {
    return that && that->GetIdentifier() == id_;
  }
  bool IsPopup() override { return false; }
  bool HasDocument() override { return true; }
  CefRefPtr<CefFrame> GetMainFrame() override {
    return frames_.empty() ? nullptr : frames_[0];
  }
  CefRefPtr<CefFrame> GetFocusedFrame() override { return GetMainFrame(); }
  CefRefPtr<CefFrame> GetFrame(int64 identifier) override {
    for (const CefRefPtr<FakeFrame>& frame : frames_) {
      if (frame->GetIdentifier() == identifier)
        return frame.get();
    }
    return nullptr;
  }
  CefRefPtr<CefFrame> GetFrame(const CefString&) override { return nullptr; }
  size_t GetFrameCount() override { return frames_.size(); }
  void GetFrameIdentifiers(std::vector<int64>& identifiers) override {
    identifiers.clear();
    for (const CefRefPtr<FakeFrame>& frame : frames_)
      identifiers.push_back(frame->GetIdentifier());
  }
  void GetFrameNames(std::vector<CefString>& names) override { names.clear(); }

 private:
  int id_;
  std::vector<CefRefPtr<FakeFrame>> frames_;
  IMPLEMENT_REFCOUNTING(FakeBrowser);
};

inline CefRefPtr<CefBrowser> FakeFrame::GetBrowser() {
  if (!valid)
    return nullptr;
  return browser_;
}

}  // namespace hostkit_test

#endif  // TESTS_HOSTKIT_FAKE_BROWSER_H_
