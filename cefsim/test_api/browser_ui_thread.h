// For a test that plays the browser process beside an in-process render
// process on one thread: while a ScopedBrowserUiThread lives, that thread is
// also the browser process's UI thread (CefCurrentlyOn(TID_UI) is true
// there), which a render process alone never has.
#ifndef CEFSIM_TEST_API_BROWSER_UI_THREAD_H_
#define CEFSIM_TEST_API_BROWSER_UI_THREAD_H_

#include "cefsim/common/render_thread.h"

namespace cefsim {

class ScopedBrowserUiThread {
 public:
  ScopedBrowserUiThread() { internal::SetBrowserUiThread(); }
  ScopedBrowserUiThread(const ScopedBrowserUiThread&) = delete;
  ScopedBrowserUiThread& operator=(const ScopedBrowserUiThread&) = delete;
  ~ScopedBrowserUiThread() { internal::ClearBrowserUiThread(); }
};

}  // namespace cefsim

#endif  // CEFSIM_TEST_API_BROWSER_UI_THREAD_H_
