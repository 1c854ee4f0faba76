// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The outcome of a script run in a frame.
#ifndef CEFSIM_TEST_API_SCRIPT_RESULT_H_
#define CEFSIM_TEST_API_SCRIPT_RESULT_H_

#include "cefsim/renderer/script_result.h"

#endif  // CEFSIM_TEST_API_SCRIPT_RESULT_H_
