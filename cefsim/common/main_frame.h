// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Where a browser's main frame runs, as a render process sees it. Chromium
// puts a cross-site sub-frame in a render process of its own, where the main
// frame is remote: that process has the sub-frames only.
#ifndef CEFSIM_COMMON_MAIN_FRAME_H_
#define CEFSIM_COMMON_MAIN_FRAME_H_

namespace cefsim {

enum class MainFrame { kLocal, kRemote };

}  // namespace cefsim

#endif  // CEFSIM_COMMON_MAIN_FRAME_H_
