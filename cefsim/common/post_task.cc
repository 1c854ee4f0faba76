// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include <atomic>

#include "cefsim/common/render_thread.h"
#include "cefsim/common/ui_task_poster.h"
#include "include/cef_task.h"

namespace {

std::atomic<cefsim::internal::UiTaskPoster> g_ui_poster{nullptr};

// CEF posts to the thread's task runner (libcef/common/task_impl.cc) as
// CefTaskRunnerImpl::GetTaskRunner finds it: TID_UI only where the browser
// UI thread exists, TID_RENDERER only in a render process whose render
// thread has started. Every other id has none here.
bool Post(CefThreadId threadId, CefRefPtr<CefTask> task, int64 delay_ms) {
  if (!task)
    return false;
  switch (threadId) {
    case TID_UI:
      if (cefsim::internal::UiTaskPoster poster = g_ui_poster.load())
        return poster(task, delay_ms);
      return false;
    case TID_RENDERER:
      return cefsim::internal::PostRenderTask(task, delay_ms);
    default:
      return false;
  }
}

}  // namespace

namespace cefsim {
namespace internal {

void SetUiTaskPoster(UiTaskPoster poster) {
  g_ui_poster.store(poster);
}

}  // namespace internal
}  // namespace cefsim

bool CefPostTask(CefThreadId threadId, CefRefPtr<CefTask> task) {
  return Post(threadId, task, 0);
}

bool CefPostDelayedTask(CefThreadId threadId,
                        CefRefPtr<CefTask> task,
                        int64 delay_ms) {
  return Post(threadId, task, delay_ms);
}
