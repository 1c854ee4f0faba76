// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// An in-process render process, driven as CEF's renderer drives one.
#ifndef CEFSIM_TEST_API_RENDER_PROCESS_H_
#define CEFSIM_TEST_API_RENDER_PROCESS_H_

#include "cefsim/renderer/render_process.h"

#endif  // CEFSIM_TEST_API_RENDER_PROCESS_H_
