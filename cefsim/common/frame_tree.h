// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The frame tree of a browser, as each process side keeps it: the render
// process (cefsim/renderer/browser.h) and the host, the browser
// process's side (cefsim/host/remote_browser.h), both build their CefBrowser
// and CefFrame on these. A browser owns its frames, main frame first, and once
// closed it is invalid and gives no frames; a frame knows its browser until it
// is detached from it.
#ifndef CEFSIM_COMMON_FRAME_TREE_H_
#define CEFSIM_COMMON_FRAME_TREE_H_

#include <algorithm>
#include <vector>

#include "cefsim/common/main_frame.h"
#include "include/cef_browser.h"
#include "include/cef_frame.h"
#include "include/cef_process_message.h"
#include "include/cef_v8.h"

namespace cefsim {

// The tree half of CefFrame, the same on both sides. A frame is local when
// it is in this process: every frame is in the browser process, and a
// render process has a remote frame only for a main frame elsewhere. CEF
// gives out only local frames, and a remote one is never valid.
class TreeFrame : public CefFrame {
 public:
  // CefFrame:
  // Local, attached and its browser open.
  bool IsValid() override;
  // The main frame, while valid: a sub-frame whose parent is remote is not
  // main either.
  bool IsMain() override;
  bool IsFocused() override;
  CefString GetName() override;
  int64 GetIdentifier() override;
  // Null for the main frame, for a parent that is not local and once the
  // frame is invalid.
  CefRefPtr<CefFrame> GetParent() override;
  CefString GetURL() override;
  // Null once the frame is invalid: its browser closed, or it was detached.
  CefRefPtr<CefBrowser> GetBrowser() override;
  // The page's context in this process: a renderer's frame has one while
  // its page is loaded, a frame in the browser process never.
  CefRefPtr<CefV8Context> GetV8Context() override;
  // Sends nothing: only the render process carries messages (to the browser
  // process), and its frames say so.
  void SendProcessMessage(CefProcessId target_process,
                          CefRefPtr<CefProcessMessage> message) override;

  bool is_local() const { return local_; }
  void set_url(const CefString& url) { url_ = url; }
  // The tree as it is, remote frames included: the parent and the browser
  // until the frame is detached, whatever CEF would give out.
  TreeFrame* tree_parent() const { return browser_ ? parent_ : nullptr; }
  CefBrowser* tree_browser() const { return browser_; }

  // The frame is gone from its document: no browser, no parent.
  void Detach() { browser_ = nullptr; }

 protected:
  // |browser| is not owned: it owns the frame. |parent| belongs to the same
  // browser; null for the main frame.
  TreeFrame(CefBrowser* browser,
            int64 identifier,
            const CefString& name,
            TreeFrame* parent,
            bool local);
  ~TreeFrame() override;

  bool is_main_frame() const { return parent_ == nullptr; }
  // The context as it is, made or not.
  CefRefPtr<CefV8Context> context() const { return context_; }
  void set_context(CefRefPtr<CefV8Context> context) { context_ = context; }

 private:
  CefBrowser* browser_;
  const int64 identifier_;
  const CefString name_;
  TreeFrame* const parent_;
  const bool local_;
  CefString url_;
  CefRefPtr<CefV8Context> context_;
};

// The frame-tree half of CefBrowser. |FrameType| derives from TreeFrame;
// the derived browser adds the frames and counts references. As CEF's
// renderer does, the browser gives out only local frames; GetFrameCount
// alone counts the others too.
template <typename FrameType>
class FrameTreeBrowser : public CefBrowser {
 public:
  // CefBrowser:
  bool IsValid() override { return valid_; }
  // A render process's browser has none; the browser process's overrides it.
  CefRefPtr<CefBrowserHost> GetHost() override { return nullptr; }
  int GetIdentifier() override { return identifier_; }
  bool IsSame(CefRefPtr<CefBrowser> that) override {
    return that.get() == this;
  }
  bool IsPopup() override { return false; }
  bool HasDocument() override {
    return valid_ && !frames_.empty() && frames_.front()->is_local() &&
           !frames_.front()->GetURL().empty();
  }
  CefRefPtr<CefFrame> GetMainFrame() override {
    // No frame yet while a browser's first document is read.
    return valid_ && !frames_.empty() && frames_.front()->is_local()
               ? frames_.front()
               : nullptr;
  }
  CefRefPtr<CefFrame> GetFocusedFrame() override { return GetMainFrame(); }
  CefRefPtr<CefFrame> GetFrame(int64 identifier) override {
    if (!valid_)
      return nullptr;
    for (const auto& frame : frames_) {
      if (frame->is_local() && frame->GetIdentifier() == identifier)
        return frame;
    }
    return nullptr;
  }
  CefRefPtr<CefFrame> GetFrame(const CefString& name) override {
    if (!valid_)
      return nullptr;
    for (const auto& frame : frames_) {
      if (frame->is_local() && frame->GetName() == name)
        return frame;
    }
    return nullptr;
  }
  // CEF walks the whole frame tree here, remote frames included.
  size_t GetFrameCount() override { return valid_ ? frames_.size() : 0; }
  void GetFrameIdentifiers(std::vector<int64>& identifiers) override {
    identifiers.clear();
    if (!valid_)
      return;
    for (const auto& frame : frames_) {
      if (frame->is_local())
        identifiers.push_back(frame->GetIdentifier());
    }
  }
  void GetFrameNames(std::vector<CefString>& names) override {
    names.clear();
    if (!valid_)
      return;
    for (const auto& frame : frames_) {
      if (frame->is_local())
        names.push_back(frame->GetName());
    }
  }

  // The main frame first, then the sub-frames in order, remote ones
  // included; kept after the browser is closed.
  const std::vector<CefRefPtr<FrameType>>& frames() const { return frames_; }

  // The browser is invalid from now on and gives out no frames.
  void Close() { valid_ = false; }

  // Takes |frame|, a sub-frame, out of the tree and detaches it.
  void RemoveFrame(FrameType* frame) {
    CefRefPtr<FrameType> removed(frame);
    frames_.erase(std::remove_if(frames_.begin(), frames_.end(),
                                 [frame](const CefRefPtr<FrameType>& entry) {
                                   return entry.get() == frame;
                                 }),
                  frames_.end());
    frame->Detach();
  }

 protected:
  explicit FrameTreeBrowser(int identifier) : identifier_(identifier) {}
  ~FrameTreeBrowser() override {
    for (const auto& frame : frames_)
      frame->Detach();
  }

  // The main frame goes first.
  void AddFrame(CefRefPtr<FrameType> frame) { frames_.push_back(frame); }
  // A main frame object in place of the old one, which is detached; the
  // old one's sub-frames must be gone already.
  void ReplaceMainFrame(CefRefPtr<FrameType> frame) {
    frames_.front()->Detach();
    frames_.front() = frame;
  }

 private:
  const int identifier_;
  bool valid_ = true;
  std::vector<CefRefPtr<FrameType>> frames_;
};

}  // namespace cefsim

#endif  // CEFSIM_COMMON_FRAME_TREE_H_
