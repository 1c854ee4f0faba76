// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The render process's main thread, where CEF runs every renderer callback
// and checks its calls (CEF_REQUIRE_RT in libcef/renderer/thread_util.h);
// CefCurrentlyOn(TID_RENDERER) answers from it. Common code: the render
// process sets it, the CEF functions of both sides read it.
#ifndef CEFSIM_COMMON_RENDER_THREAD_H_
#define CEFSIM_COMMON_RENDER_THREAD_H_

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "include/cef_task.h"

namespace cefsim {
namespace internal {

// The calling thread is the render thread from now on.
void SetRenderThread();
// No thread is, once the render process is over; tasks posted to it that
// have not reached its loop are released unrun, as a task runner's queue is
// when its thread ends.
void ClearRenderThread();
bool OnRenderThread();
// Whether this process runs a render process now (some thread is its render
// thread).
bool InRenderProcess();

// CefPostTask(TID_RENDERER) from any thread, the render thread included:
// false, and |task| released, when no render thread runs (CEF then has no
// render task runner). Never runs the task within the call.
bool PostRenderTask(CefRefPtr<CefTask> task, int64_t delay_ms);

struct PostedRenderTask {
  CefRefPtr<CefTask> task;
  std::chrono::steady_clock::time_point posted;
  int64_t delay_ms = 0;
};
// The tasks posted since the last call, in the order they were posted; for
// the render thread's loop.
std::vector<PostedRenderTask> TakePostedRenderTasks();
bool HasPostedRenderTasks();
// Called after each post, from the posting thread, to wake a render thread
// that sleeps in its loop; null for none. Cleared with the render thread.
void SetRenderThreadWaker(std::function<void()> waker);

// For a test that plays a browser process and a render process in one: the
// calling thread is also the browser process's UI thread until cleared.
void SetBrowserUiThread();
void ClearBrowserUiThread();
bool OnBrowserUiThread();

}  // namespace internal
}  // namespace cefsim

#endif  // CEFSIM_COMMON_RENDER_THREAD_H_
