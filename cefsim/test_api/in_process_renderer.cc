/*
 * Runs an application's pages by driving one render process in a fixed order: Start once,
 * CreateBrowser, then LoadFrame and GetV8Context for each frame.
 */
#include "cefsim/test_api/in_process_renderer.h"

#include <utility>

namespace cefsim {

InProcessRenderer::InProcessRenderer(CefRefPtr<CefApp> app)
    : process_(std::move(app)) {
  process_.Start();
}

InProcessRenderer::~InProcessRenderer() = default;

CefRefPtr<Browser> InProcessRenderer::OpenBrowser(
    const CefString& url,
    int subframes,
    MainFrame main_frame,
    const WebPreferences& web_preferences) {
  CefRefPtr<Browser> browser =
      process_.CreateBrowser(subframes, main_frame, web_preferences);
  // A remote main frame gets no document and no context.
  for (const CefRefPtr<Frame>& frame : browser->frames()) {
    process_.LoadFrame(frame, url);
    // The returned context is dropped; the call is made so that it exists before the caller runs
    // any script.
    frame->GetV8Context();
  }
  return browser;
}

void InProcessRenderer::Reload(CefRefPtr<CefFrame> frame) {
  process_.LoadFrame(frame, frame->GetURL());
  frame->GetV8Context();
}

}  // namespace cefsim
