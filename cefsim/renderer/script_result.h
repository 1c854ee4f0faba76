// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Outcome of running a script in a frame, for tests and the host.
#ifndef CEFSIM_RENDERER_SCRIPT_RESULT_H_
#define CEFSIM_RENDERER_SCRIPT_RESULT_H_

#include <string>

namespace cefsim {

struct ScriptResult {
  bool ok = false;
  // The exception's message as CEF gives it ("Uncaught Error: ..."), UTF-8;
  // empty when |ok|.
  std::string exception;
  // String(result) when |ok|, UTF-8.
  std::string value;
};

}  // namespace cefsim

#endif  // CEFSIM_RENDERER_SCRIPT_RESULT_H_
