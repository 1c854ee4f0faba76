// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Live stand-in objects, string conversions and C API wrappers, counted.
#ifndef CEFSIM_TEST_API_COUNTERS_H_
#define CEFSIM_TEST_API_COUNTERS_H_

#include "cefsim/common/counters.h"

#endif  // CEFSIM_TEST_API_COUNTERS_H_
