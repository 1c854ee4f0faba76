// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The script extensions that CefRegisterExtension recorded.
#ifndef CEFSIM_TEST_API_EXTENSIONS_H_
#define CEFSIM_TEST_API_EXTENSIONS_H_

#include "cefsim/renderer/extension_registry.h"

#endif  // CEFSIM_TEST_API_EXTENSIONS_H_
