// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "cefsim/common/unique_name.h"

#include <algorithm>

namespace cefsim {
namespace {

std::u16string Ascii(const std::string& text) {
  return std::u16string(text.begin(), text.end());
}

}  // namespace

std::vector<std::u16string> UniqueNamesOfMainFrameChildren(
    const std::vector<std::u16string>& assigned) {
  // The main frame's unique name is "", and it is taken.
  std::vector<std::u16string> taken = {std::u16string()};
  auto unique = [&taken](const std::u16string& candidate) {
    return std::find(taken.begin(), taken.end(), candidate) == taken.end();
  };
  std::vector<std::u16string> names;
  for (size_t i = 0; i < assigned.size(); ++i) {
    const std::u16string& name = assigned[i];
    std::u16string chosen;
    if (!name.empty() && name != u"_blank" && unique(name)) {
      chosen = name;
    } else {
      // The main frame's path is empty: "//" then this frame.
      chosen =
          Ascii("<!--framePath //<!--frame" + std::to_string(i) + "-->-->");
      if (!unique(chosen)) {
        // A main frame's child has no position of its own to add.
        const std::u16string prefix = chosen + u"<!--framePosition/";
        for (int retry = 0; !unique(chosen); ++retry)
          chosen = prefix + Ascii(std::to_string(retry) + "-->");
      }
    }
    taken.push_back(chosen);
    names.push_back(chosen);
  }
  return names;
}

}  // namespace cefsim
