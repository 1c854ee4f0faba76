// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "cefsim/renderer/task_loop.h"

#include <chrono>
#include <utility>
#include <vector>

#include "cefsim/common/render_thread.h"

namespace cefsim {
namespace internal {
namespace {

TaskLoop* g_loop = nullptr;

double SteadyMilliseconds() {
  using Milliseconds = std::chrono::duration<double, std::milli>;
  return Milliseconds(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

TaskLoop* TaskLoop::Get() {
  return g_loop;
}

// The render process that owns the loop refuses to run beside another.
TaskLoop::TaskLoop() {
  if (!g_loop)
    g_loop = this;
}

TaskLoop::~TaskLoop() {
  if (g_loop == this)
    g_loop = nullptr;
}

double TaskLoop::Now() const {
  return virtual_clock_ ? virtual_now_ : SteadyMilliseconds();
}

TaskLoop::TaskId TaskLoop::PostTask(Task task, double delay_ms) {
  const TaskId id = next_id_++;
  // A negative or NaN delay counts as 0.
  const double due = Now() + (delay_ms > 0 ? delay_ms : 0);
  tasks_.emplace(Key(due, id), std::move(task));
  due_by_id_.emplace(id, due);
  return id;
}

void TaskLoop::Cancel(TaskId id) {
  auto it = due_by_id_.find(id);
  if (it == due_by_id_.end())
    return;
  tasks_.erase(Key(it->second, id));
  due_by_id_.erase(it);
}

int TaskLoop::RunDueTasks() {
  int ran = 0;
  while (RunDueTask())
    ++ran;
  return ran;
}

void TaskLoop::AdoptPostedTasks() {
  if (g_loop != this)
    return;
  std::vector<PostedRenderTask> posted = TakePostedRenderTasks();
  const auto now = std::chrono::steady_clock::now();
  for (PostedRenderTask& entry : posted) {
    double delay_ms =
        entry.delay_ms > 0 ? static_cast<double>(entry.delay_ms) : 0;
    // The delay counts from the post; a virtual clock has not moved since.
    if (!virtual_clock_) {
      delay_ms -=
          std::chrono::duration<double, std::milli>(now - entry.posted).count();
    }
    CefRefPtr<CefTask> task = std::move(entry.task);
    PostTask([task] { task->Execute(); }, delay_ms);
  }
}

bool TaskLoop::RunDueTask() {
  AdoptPostedTasks();
  if (tasks_.empty() || tasks_.begin()->first.first > Now())
    return false;
  auto first = tasks_.begin();
  Task task = std::move(first->second);
  due_by_id_.erase(first->first.second);
  tasks_.erase(first);
  // The task may post and cancel others: nothing of the map is held.
  task();
  return true;
}

double TaskLoop::DelayToNextTask() const {
  if (g_loop == this && HasPostedRenderTasks())
    return 0;
  if (tasks_.empty())
    return -1;
  const double delay = tasks_.begin()->first.first - Now();
  return delay > 0 ? delay : 0;
}

void TaskLoop::UseVirtualClock() {
  if (virtual_clock_)
    return;
  // Tasks already waiting keep their delays.
  const double now = SteadyMilliseconds();
  // Virtual time starts at 0: a task due at 5250 when the real clock reads 5000 moves to 250, and
  // an overdue one goes negative, still due.
  std::map<Key, Task> moved;
  for (auto& entry : tasks_) {
    const double due = entry.first.first - now;
    moved.emplace(Key(due, entry.first.second), std::move(entry.second));
    due_by_id_[entry.first.second] = due;
  }
  tasks_.swap(moved);
  virtual_clock_ = true;
  virtual_now_ = 0;
}

int TaskLoop::RunFor(double ms) {
  if (!virtual_clock_)
    return 0;
  const double end = virtual_now_ + (ms > 0 ? ms : 0);
  int ran = RunDueTasks();
  // A task at 30 that reposts itself for 30 later makes RunFor(100) from 0 stop at 30, 60 and 90
  // and return 3.
  while (!tasks_.empty() && tasks_.begin()->first.first <= end) {
    if (tasks_.begin()->first.first > virtual_now_)
      virtual_now_ = tasks_.begin()->first.first;
    ran += RunDueTasks();
  }
  virtual_now_ = end;
  return ran;
}

}  // namespace internal
}  // namespace cefsim
