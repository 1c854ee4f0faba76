// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// What CEF's C API wrappers add at the CefV8Value boundary, for the
// benchmark that times it alone.
#ifndef CEFSIM_TEST_API_WRAPPER_LAYER_H_
#define CEFSIM_TEST_API_WRAPPER_LAYER_H_

#include "cefsim/engine/wrapper_layer.h"

#endif  // CEFSIM_TEST_API_WRAPPER_LAYER_H_
