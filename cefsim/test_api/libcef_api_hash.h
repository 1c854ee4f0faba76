// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The API hash the stand-in's libcef reports, for a test to change.
#ifndef CEFSIM_TEST_API_LIBCEF_API_HASH_H_
#define CEFSIM_TEST_API_LIBCEF_API_HASH_H_

#include "cefsim/renderer/api_hash.h"

#endif  // CEFSIM_TEST_API_LIBCEF_API_HASH_H_
