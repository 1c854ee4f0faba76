#include <thread>

#include "cefsim/common/io_thread_mark.h"
#include "cefsim/common/render_thread.h"
#include "include/cef_task.h"

namespace {

// Static initialisation runs on the process's main thread.
const std::thread::id g_main_thread = std::this_thread::get_id();

}  // namespace

// CEF asks the thread's task runner (libcef/common/task_impl.cc), which
// CefTaskRunnerImpl::GetTaskRunner (libcef/common/task_runner_impl.cc) finds
// for TID_UI only where content's browser UI thread exists: a render process
// has none, so there the answer is false on every thread. TID_RENDERER's
// runner is the render thread's.
bool CefCurrentlyOn(CefThreadId threadId) {
  switch (threadId) {
    case TID_UI:
      if (cefsim::internal::OnBrowserUiThread())
        return true;
      return !cefsim::internal::InRenderProcess() &&
             std::this_thread::get_id() == g_main_thread;
    case TID_IO:
      return cefsim::internal::OnIoThread();
    case TID_RENDERER:
      return cefsim::internal::OnRenderThread();
    default:
      return false;
  }
}
