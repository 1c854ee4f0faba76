/*
 * Builds a browser's frames up front, the main frame first and then its sub-frames, and answers
 * lookups over that list. The main frame is read from the front, so the order matters. While
 * |valid_| is false the frame queries give null, zero or nothing.
 */
#include <atomic>
#include <string>

#include "cefsim/browser.h"

namespace cefsim {
namespace {

// One counter serves every browser, so two browsers' frames never share an identifier.
int64 NextFrameIdentifier() {
  static std::atomic<int64> next{1};
  return next.fetch_add(1);
}

}  // namespace

Browser::Browser(int identifier, int subframe_count) : identifier_(identifier) {
  Frame* main = new Frame(this, NextFrameIdentifier(), CefString(), nullptr);
  frames_.push_back(main);
  for (int i = 1; i <= subframe_count; ++i) {
    // Plain ASCII, so widening each char gives valid UTF-16, as in "subframe1".
    std::string name = "subframe" + std::to_string(i);
    frames_.push_back(
        new Frame(this, NextFrameIdentifier(),
                  CefString(std::u16string(name.begin(), name.end())), main));
  }
}

Browser::~Browser() {
  // Callers may still hold references to the frames, so their back pointers are cleared.
  for (const auto& frame : frames_)
    frame->browser_ = nullptr;
}

bool Browser::IsValid() {
  return valid_;
}

int Browser::GetIdentifier() {
  return identifier_;
}

bool Browser::IsSame(CefRefPtr<CefBrowser> that) {
  return that.get() == this;
}

bool Browser::IsPopup() {
  return false;
}

bool Browser::HasDocument() {
  return valid_ && !frames_.front()->url_.empty();
}

CefRefPtr<CefFrame> Browser::GetMainFrame() {
  return valid_ ? frames_.front() : nullptr;
}

CefRefPtr<CefFrame> Browser::GetFocusedFrame() {
  return GetMainFrame();
}

CefRefPtr<CefFrame> Browser::GetFrame(int64 identifier) {
  if (!valid_)
    return nullptr;
  for (const auto& frame : frames_) {
    if (frame->identifier_ == identifier)
      return frame;
  }
  return nullptr;
}

// The first match in list order wins; the main frame is built with an empty name.
CefRefPtr<CefFrame> Browser::GetFrame(const CefString& name) {
  if (!valid_)
    return nullptr;
  for (const auto& frame : frames_) {
    if (frame->name_ == name)
      return frame;
  }
  return nullptr;
}

size_t Browser::GetFrameCount() {
  return valid_ ? frames_.size() : 0;
}

// Appends to |identifiers| without clearing what it already holds.
void Browser::GetFrameIdentifiers(std::vector<int64>& identifiers) {
  if (!valid_)
    return;
  for (const auto& frame : frames_)
    identifiers.push_back(frame->identifier_);
}

void Browser::GetFrameNames(std::vector<CefString>& names) {
  if (!valid_)
    return;
  for (const auto& frame : frames_)
    names.push_back(frame->name_);
}

}  // namespace cefsim
