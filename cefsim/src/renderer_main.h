// The render process's work inside CefExecuteProcess. Today it initializes
// WebKit and returns; a host-driven loop (browsers, frames, scripts and
// messages over a channel) belongs here.
#ifndef CEFSIM_SRC_RENDERER_MAIN_H_
#define CEFSIM_SRC_RENDERER_MAIN_H_

#include "include/cef_app.h"
#include "include/cef_command_line.h"

namespace cefsim {
namespace internal {

void RunRenderProcess(CefRefPtr<CefApp> app,
                      CefRefPtr<CefCommandLine> command_line);

}  // namespace internal
}  // namespace cefsim

#endif  // CEFSIM_SRC_RENDERER_MAIN_H_
