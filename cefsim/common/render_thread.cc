/*
 * Keeps one thread id per role, each in a function-local atomic that starts as the default id,
 * which matches no running thread. Setters record the calling thread, clearers put the default id
 * back, and the On queries compare the stored id with the caller's. One thread may hold both
 * roles.
 */
#include "cefsim/common/render_thread.h"

#include <atomic>
#include <thread>

namespace cefsim {
namespace internal {
namespace {

// Read from any thread: a script's worker or a host's own thread may ask.
std::atomic<std::thread::id>& RenderThread() {
  static std::atomic<std::thread::id> id{std::thread::id()};
  return id;
}

std::atomic<std::thread::id>& BrowserUiThread() {
  static std::atomic<std::thread::id> id{std::thread::id()};
  return id;
}

}  // namespace

void SetBrowserUiThread() {
  BrowserUiThread().store(std::this_thread::get_id());
}

void ClearBrowserUiThread() {
  BrowserUiThread().store(std::thread::id());
}

bool OnBrowserUiThread() {
  return BrowserUiThread().load() == std::this_thread::get_id();
}

void SetRenderThread() {
  RenderThread().store(std::this_thread::get_id());
}

void ClearRenderThread() {
  RenderThread().store(std::thread::id());
}

bool OnRenderThread() {
  return RenderThread().load() == std::this_thread::get_id();
}

// Asks only whether an id is stored, so the answer does not depend on the calling thread.
bool InRenderProcess() {
  return RenderThread().load() != std::thread::id();
}

}  // namespace internal
}  // namespace cefsim
