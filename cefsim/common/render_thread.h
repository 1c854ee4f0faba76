// The render process's main thread, where CEF runs every renderer callback
// and checks its calls (CEF_REQUIRE_RT in libcef/renderer/thread_util.h);
// CefCurrentlyOn(TID_RENDERER) answers from it. Common code: the render
// process sets it, the CEF functions of both sides read it.
#ifndef CEFSIM_COMMON_RENDER_THREAD_H_
#define CEFSIM_COMMON_RENDER_THREAD_H_

namespace cefsim {
namespace internal {

// The calling thread is the render thread from now on.
void SetRenderThread();
// No thread is, once the render process is over.
void ClearRenderThread();
bool OnRenderThread();
// Whether this process runs a render process now (some thread is its render
// thread).
bool InRenderProcess();

// For a test that plays a browser process and a render process in one: the
// calling thread is also the browser process's UI thread until cleared.
void SetBrowserUiThread();
void ClearBrowserUiThread();
bool OnBrowserUiThread();

}  // namespace internal
}  // namespace cefsim

#endif  // CEFSIM_COMMON_RENDER_THREAD_H_
