/*
 * Starts a RenderProcess for the app and destroys it on return, ignoring the command line.
 */
#include "renderer_main.h"

#include "cefsim/render_process.h"

namespace cefsim {
namespace internal {

void RunRenderProcess(CefRefPtr<CefApp> app,
                      CefRefPtr<CefCommandLine> /*command_line*/) {
  RenderProcess process(app);
  process.Start();
}

}  // namespace internal
}  // namespace cefsim
