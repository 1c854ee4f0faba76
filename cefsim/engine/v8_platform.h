// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// V8 is set up once per process; test code that runs V8 beside the
// stand-in (an isolate of its own) calls this before it makes one.
#ifndef CEFSIM_ENGINE_V8_PLATFORM_H_
#define CEFSIM_ENGINE_V8_PLATFORM_H_

namespace cefsim {

void InitializeV8();

}  // namespace cefsim

#endif  // CEFSIM_ENGINE_V8_PLATFORM_H_
