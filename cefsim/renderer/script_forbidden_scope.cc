// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "cefsim/renderer/script_forbidden_scope.h"

namespace cefsim {
namespace internal {
namespace {

// Scopes nest: a release inside a release stays forbidden.
int g_forbidden_depth = 0;

}  // namespace

ScriptForbiddenScope::ScriptForbiddenScope() {
  ++g_forbidden_depth;
}

ScriptForbiddenScope::~ScriptForbiddenScope() {
  --g_forbidden_depth;
}

bool IsScriptForbidden() {
  return g_forbidden_depth > 0;
}

}  // namespace internal
}  // namespace cefsim
