// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The process's command line, known while CefExecuteProcess runs.
#include "cefsim/common/command_line_impl.h"

namespace cefsim {
namespace internal {
namespace {

CefRefPtr<CommandLineImpl>& GlobalCommandLine() {
  static CefRefPtr<CommandLineImpl>* command_line =
      new CefRefPtr<CommandLineImpl>();
  return *command_line;
}

}  // namespace

void SetGlobalCommandLine(CefRefPtr<CommandLineImpl> command_line) {
  GlobalCommandLine() = command_line;
}

}  // namespace internal
}  // namespace cefsim

CefRefPtr<CefCommandLine> CefCommandLine::CreateCommandLine() {
  return new cefsim::internal::CommandLineImpl();
}

CefRefPtr<CefCommandLine> CefCommandLine::GetGlobalCommandLine() {
  return cefsim::internal::GlobalCommandLine();
}
