/*
 * One atomic holds the marked thread's id; the default id, which equals no running thread's, means
 * that none is marked.
 */
#include "cefsim/common/io_thread_mark.h"

#include <atomic>
#include <thread>

namespace cefsim {
namespace internal {
namespace {

std::atomic<std::thread::id> g_io_thread{std::thread::id()};

}  // namespace

void SetIoThread() {
  g_io_thread = std::this_thread::get_id();
}

void ClearIoThread() {
  g_io_thread = std::thread::id();
}

bool OnIoThread() {
  return g_io_thread.load() == std::this_thread::get_id();
}

}  // namespace internal
}  // namespace cefsim
