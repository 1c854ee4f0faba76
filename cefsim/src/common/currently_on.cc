#include <thread>

#include "include/cef_task.h"

namespace {

// Static initialisation runs on the process's main thread.
const std::thread::id g_main_thread = std::this_thread::get_id();

}  // namespace

bool CefCurrentlyOn(CefThreadId threadId) {
  return threadId == TID_UI && std::this_thread::get_id() == g_main_thread;
}
