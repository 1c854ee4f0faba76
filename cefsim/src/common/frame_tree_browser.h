// The frame-tree half of CefBrowser, for the render process's browsers and
// the host's view of them alike: a browser owns its frames, main frame
// first, and once closed it is invalid and gives no frames.
#ifndef CEFSIM_SRC_COMMON_FRAME_TREE_BROWSER_H_
#define CEFSIM_SRC_COMMON_FRAME_TREE_BROWSER_H_

#include <vector>

#include "include/cef_browser.h"
#include "include/cef_frame.h"

namespace cefsim {

// Where a browser's main frame runs, as a render process sees it. Chromium
// puts a cross-site sub-frame in a render process of its own, where the main
// frame is remote: that process has the sub-frames only.
enum class MainFrame { kLocal, kRemote };

// |FrameType| is the CefFrame the browser makes. The derived class fills
// frames_, clears valid_ when the browser closes, and counts references.
//
// As CEF's renderer does, the browser gives out only the frames that are
// local (IsLocal); GetFrameCount alone counts remote frames too.
template <typename FrameType>
class FrameTreeBrowser : public CefBrowser {
 public:
  // CefBrowser:
  bool IsValid() override { return valid_; }
  int GetIdentifier() override { return identifier_; }
  bool IsSame(CefRefPtr<CefBrowser> that) override {
    return that.get() == this;
  }
  bool IsPopup() override { return false; }
  bool HasDocument() override {
    return valid_ && IsLocal(*frames_.front()) &&
           !frames_.front()->GetURL().empty();
  }
  CefRefPtr<CefFrame> GetMainFrame() override {
    return valid_ && IsLocal(*frames_.front()) ? frames_.front() : nullptr;
  }
  CefRefPtr<CefFrame> GetFocusedFrame() override { return GetMainFrame(); }
  CefRefPtr<CefFrame> GetFrame(int64 identifier) override {
    if (!valid_)
      return nullptr;
    for (const auto& frame : frames_) {
      if (IsLocal(*frame) && frame->GetIdentifier() == identifier)
        return frame;
    }
    return nullptr;
  }
  CefRefPtr<CefFrame> GetFrame(const CefString& name) override {
    if (!valid_)
      return nullptr;
    for (const auto& frame : frames_) {
      if (IsLocal(*frame) && frame->GetName() == name)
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
      if (IsLocal(*frame))
        identifiers.push_back(frame->GetIdentifier());
    }
  }
  void GetFrameNames(std::vector<CefString>& names) override {
    names.clear();
    if (!valid_)
      return;
    for (const auto& frame : frames_) {
      if (IsLocal(*frame))
        names.push_back(frame->GetName());
    }
  }

  // The main frame first, then the sub-frames in order, remote ones
  // included; kept after the browser is closed.
  const std::vector<CefRefPtr<FrameType>>& frames() const { return frames_; }

 protected:
  explicit FrameTreeBrowser(int identifier) : identifier_(identifier) {}
  ~FrameTreeBrowser() override = default;

  // Whether |frame| is in this process; the browser process has them all.
  virtual bool IsLocal(const FrameType& /*frame*/) const { return true; }

  const int identifier_;
  bool valid_ = true;
  std::vector<CefRefPtr<FrameType>> frames_;
};

}  // namespace cefsim

#endif  // CEFSIM_SRC_COMMON_FRAME_TREE_BROWSER_H_
