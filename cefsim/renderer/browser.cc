// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include <atomic>
#include <string>
#include <vector>

#include "cefsim/common/unique_name.h"
#include "cefsim/renderer/browser.h"

namespace cefsim {
namespace {

int64 NextFrameIdentifier() {
  static std::atomic<int64> next{1};
  return next.fetch_add(1);
}

}  // namespace

Browser::Browser(int identifier,
                 int subframe_count,
                 MainFrame main_frame,
                 const WebPreferences& web_preferences,
                 const std::vector<CefString>& subframe_names,
                 const std::vector<CefString>& unique_names,
                 const std::vector<bool>& remote_subframes)
    : FrameTreeBrowser(identifier) {
  Frame* main =
      new Frame(this, NextFrameIdentifier(), CefString(), CefString(), nullptr,
                main_frame == MainFrame::kRemote, web_preferences);
  AddFrame(main);
  std::vector<std::u16string> assigned;
  for (int i = 0; i < subframe_count; ++i) {
    const size_t index = static_cast<size_t>(i);
    assigned.push_back(index < subframe_names.size()
                           ? subframe_names[index].ToString16()
                           : std::u16string());
  }
  // The host learns CefFrame::GetName() from the channel.
  std::vector<std::u16string> unique = UniqueNamesOfMainFrameChildren(assigned);
  for (size_t i = 0; i < unique.size() && i < unique_names.size(); ++i)
    unique[i] = unique_names[i].ToString16();
  for (size_t i = 0; i < assigned.size(); ++i) {
    const bool remote = i < remote_subframes.size() && remote_subframes[i];
    AddFrame(new Frame(this, NextFrameIdentifier(), CefString(unique[i]),
                       CefString(assigned[i]), main, remote, web_preferences));
  }
}

Browser::~Browser() = default;

}  // namespace cefsim
