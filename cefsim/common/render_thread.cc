// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "cefsim/common/render_thread.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <utility>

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

// What other threads post to the render thread, until its loop takes it.
struct Inbox {
  std::mutex mutex;
  std::vector<PostedRenderTask> tasks;
  std::function<void()> waker;
};

Inbox& RenderInbox() {
  // Never destroyed: another thread may still post while the process exits.
  static Inbox* inbox = new Inbox();
  return *inbox;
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
  std::lock_guard<std::mutex> lock(RenderInbox().mutex);
  RenderThread().store(std::this_thread::get_id());
}

void ClearRenderThread() {
  std::vector<PostedRenderTask> unrun;
  {
    Inbox& inbox = RenderInbox();
    std::lock_guard<std::mutex> lock(inbox.mutex);
    RenderThread().store(std::thread::id());
    unrun.swap(inbox.tasks);
    inbox.waker = nullptr;
  }
  // Released outside the lock: a task's destructor may post again.
}

bool OnRenderThread() {
  return RenderThread().load() == std::this_thread::get_id();
}

// Asks only whether an id is stored, so the answer does not depend on the calling thread.
bool InRenderProcess() {
  return RenderThread().load() != std::thread::id();
}

bool PostRenderTask(CefRefPtr<CefTask> task, int64_t delay_ms) {
  if (!task)
    return false;
  Inbox& inbox = RenderInbox();
  std::lock_guard<std::mutex> lock(inbox.mutex);
  if (!InRenderProcess())
    return false;
  inbox.tasks.push_back(
      {std::move(task), std::chrono::steady_clock::now(), delay_ms});
  // Under the lock: the loop that owns the waker cannot end meanwhile.
  if (inbox.waker)
    inbox.waker();
  return true;
}

std::vector<PostedRenderTask> TakePostedRenderTasks() {
  std::vector<PostedRenderTask> taken;
  Inbox& inbox = RenderInbox();
  std::lock_guard<std::mutex> lock(inbox.mutex);
  taken.swap(inbox.tasks);
  return taken;
}

bool HasPostedRenderTasks() {
  Inbox& inbox = RenderInbox();
  std::lock_guard<std::mutex> lock(inbox.mutex);
  return !inbox.tasks.empty();
}

void SetRenderThreadWaker(std::function<void()> waker) {
  Inbox& inbox = RenderInbox();
  std::lock_guard<std::mutex> lock(inbox.mutex);
  inbox.waker = std::move(waker);
}

}  // namespace internal
}  // namespace cefsim
