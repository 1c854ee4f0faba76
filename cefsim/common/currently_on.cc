#include <thread>

#include "cefsim/common/io_thread_mark.h"
#include "cefsim/common/render_thread.h"
#include "include/cef_task.h"

namespace {

// Static initialisation runs on the process's main thread.
const std::thread::id g_main_thread = std::this_thread::get_id();

}  // namespace

// CEF asks the thread's task runner (libcef/common/task_impl.cc); the
// renderer's is the render thread's (libcef/common/task_runner_impl.cc).
bool CefCurrentlyOn(CefThreadId threadId) {
  switch (threadId) {
    case TID_UI:
      return std::this_thread::get_id() == g_main_thread;
    case TID_IO:
      return cefsim::internal::OnIoThread();
    case TID_RENDERER:
      return cefsim::internal::OnRenderThread();
    default:
      return false;
  }
}
