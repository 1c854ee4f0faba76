// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// V8's process-wide set-up, for test code that runs V8 beside the stand-in.
#ifndef CEFSIM_TEST_API_V8_PLATFORM_H_
#define CEFSIM_TEST_API_V8_PLATFORM_H_

#include "cefsim/engine/v8_platform.h"

#endif  // CEFSIM_TEST_API_V8_PLATFORM_H_
