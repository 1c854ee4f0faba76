// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Blink's ScriptForbiddenScope as CEF's renderer uses it: while one lives,
// CEF's context calls that would run or reach script give nothing
// (blink_glue::IsScriptForbidden in libcef/renderer/v8_impl.cc).
#ifndef CEFSIM_RENDERER_SCRIPT_FORBIDDEN_SCOPE_H_
#define CEFSIM_RENDERER_SCRIPT_FORBIDDEN_SCOPE_H_

namespace cefsim {
namespace internal {

class ScriptForbiddenScope {
 public:
  ScriptForbiddenScope();
  ScriptForbiddenScope(const ScriptForbiddenScope&) = delete;
  ScriptForbiddenScope& operator=(const ScriptForbiddenScope&) = delete;
  ~ScriptForbiddenScope();
};

// Render thread only, like the scope.
bool IsScriptForbidden();

}  // namespace internal
}  // namespace cefsim

#endif  // CEFSIM_RENDERER_SCRIPT_FORBIDDEN_SCOPE_H_
