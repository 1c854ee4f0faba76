// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The render process's work inside CefExecuteProcess: driven by a host over
// a channel when the command line names one (channel_renderer.h), otherwise
// it initializes WebKit and returns.
#ifndef CEFSIM_RENDERER_RENDERER_MAIN_H_
#define CEFSIM_RENDERER_RENDERER_MAIN_H_

#include "include/cef_app.h"
#include "include/cef_command_line.h"

namespace cefsim {
namespace internal {

// The process's exit code: |exit_code| unless a host drove the process.
int RunRenderProcess(CefRefPtr<CefApp> app,
                     CefRefPtr<CefCommandLine> command_line,
                     int exit_code);

}  // namespace internal
}  // namespace cefsim

#endif  // CEFSIM_RENDERER_RENDERER_MAIN_H_
