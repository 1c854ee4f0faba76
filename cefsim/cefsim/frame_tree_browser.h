// The frame-tree half of CefBrowser, for the render process's browsers and
// the host's view of them alike: a browser owns its frames, main frame
// first, and once closed it is invalid and gives no frames.
#ifndef CEFSIM_CEFSIM_FRAME_TREE_BROWSER_H_
#define CEFSIM_CEFSIM_FRAME_TREE_BROWSER_H_

#include <vector>

#include "include/cef_browser.h"
#include "include/cef_frame.h"

namespace cefsim {

// |FrameType| is the CefFrame the browser makes. The derived class fills
// frames_, clears valid_ when the browser closes, and counts references.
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
    return valid_ && !frames_.front()->GetURL().empty();
  }
  CefRefPtr<CefFrame> GetMainFrame() override {
    return valid_ ? frames_.front() : nullptr;
  }
  CefRefPtr<CefFrame> GetFocusedFrame() override { return GetMainFrame(); }
  CefRefPtr<CefFrame> GetFrame(int64 identifier) override {
    if (!valid_)
      return nullptr;
    for (const auto& frame : frames_) {
      if (frame->GetIdentifier() == identifier)
        return frame;
    }
    return nullptr;
  }
  CefRefPtr<CefFrame> GetFrame(const CefString& name) override {
    if (!valid_)
      return nullptr;
    for (const auto& frame : frames_) {
      if (frame->GetName() == name)
        return frame;
    }
    return nullptr;
  }
  size_t GetFrameCount() override { return valid_ ? frames_.size() : 0; }
  void GetFrameIdentifiers(std::vector<int64>& identifiers) override {
    if (!valid_)
      return;
    for (const auto& frame : frames_)
      identifiers.push_back(frame->GetIdentifier());
  }
  void GetFrameNames(std::vector<CefString>& names) override {
    if (!valid_)
      return;
    for (const auto& frame : frames_)
      names.push_back(frame->GetName());
  }

  // The main frame first, then the sub-frames in order; kept after the
  // browser is closed.
  const std::vector<CefRefPtr<FrameType>>& frames() const { return frames_; }

 protected:
  explicit FrameTreeBrowser(int identifier) : identifier_(identifier) {}
  ~FrameTreeBrowser() override = default;

  const int identifier_;
  bool valid_ = true;
  std::vector<CefRefPtr<FrameType>> frames_;
};

}  // namespace cefsim

#endif  // CEFSIM_CEFSIM_FRAME_TREE_BROWSER_H_
