// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Blink's unique names of a main frame's child frames made by the parser
// (blink::UniqueNameHelper::GenerateNameForNewChildFrame), which CEF gives
// as CefFrame::GetName() for a frame without a name of its own.
#ifndef CEFSIM_COMMON_UNIQUE_NAME_H_
#define CEFSIM_COMMON_UNIQUE_NAME_H_

#include <string>
#include <vector>

namespace cefsim {

// |assigned| are the children's name attributes in document order; the
// result has a unique name for each. A name is kept when it is not empty,
// not "_blank" and not taken by an earlier sibling; otherwise the frame's
// path ("<!--framePath //<!--frame2-->-->", by how many siblings came
// before it), with a position suffix until it is unique. Blink hashes a
// name longer than 80 characters first; the stand-in keeps it as it is.
std::vector<std::u16string> UniqueNamesOfMainFrameChildren(
    const std::vector<std::u16string>& assigned);

}  // namespace cefsim

#endif  // CEFSIM_COMMON_UNIQUE_NAME_H_
