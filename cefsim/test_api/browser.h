// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The render process's browsers and frames (Browser, Frame, AsStandInFrame).
#ifndef CEFSIM_TEST_API_BROWSER_H_
#define CEFSIM_TEST_API_BROWSER_H_

#include "cefsim/renderer/browser.h"

#endif  // CEFSIM_TEST_API_BROWSER_H_
