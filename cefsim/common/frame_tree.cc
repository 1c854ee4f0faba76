// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "cefsim/common/frame_tree.h"

namespace cefsim {

TreeFrame::TreeFrame(CefBrowser* browser,
                     int64 identifier,
                     const CefString& name,
                     TreeFrame* parent,
                     bool local)
    : browser_(browser),
      identifier_(identifier),
      name_(name),
      parent_(parent),
      local_(local) {}

TreeFrame::~TreeFrame() = default;

bool TreeFrame::IsValid() {
  return local_ && browser_ && browser_->IsValid();
}

// A detached frame is neither main nor focused, as in CEF's renderer.
bool TreeFrame::IsMain() {
  return IsValid() && parent_ == nullptr;
}

bool TreeFrame::IsFocused() {
  return IsMain();
}

CefString TreeFrame::GetName() {
  return name_;
}

int64 TreeFrame::GetIdentifier() {
  return identifier_;
}

CefRefPtr<CefFrame> TreeFrame::GetParent() {
  return IsValid() && parent_ && parent_->local_ ? parent_ : nullptr;
}

CefString TreeFrame::GetURL() {
  return url_;
}

CefRefPtr<CefBrowser> TreeFrame::GetBrowser() {
  return IsValid() ? browser_ : nullptr;
}

CefRefPtr<CefV8Context> TreeFrame::GetV8Context() {
  return context_;
}

void TreeFrame::SendProcessMessage(CefProcessId /*target_process*/,
                                   CefRefPtr<CefProcessMessage> /*message*/) {}

}  // namespace cefsim
