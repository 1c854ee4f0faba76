// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Where a browser's main frame runs (MainFrame), for set-ups of either side.
#ifndef CEFSIM_TEST_API_MAIN_FRAME_H_
#define CEFSIM_TEST_API_MAIN_FRAME_H_

#include "cefsim/common/main_frame.h"

#endif  // CEFSIM_TEST_API_MAIN_FRAME_H_
