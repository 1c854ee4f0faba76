// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The render thread's task loop, as Blink's main thread scheduler runs page
// work: each task runs on its own, those due first first, and tasks due at
// the same time in the order they were posted. Page timers are its tasks.
//
// The clock is real time for a renderer that a host drives over the
// channel; an in-process test may switch to a virtual clock that moves only
// when told (as base::test::TaskEnvironment's MOCK_TIME), so that what a
// page's timers do can be pinned without waiting.
//
// The render process's loop also runs what CefPostTask(TID_RENDERER) posts
// from any thread (common/render_thread.h): each such task joins the loop
// when the loop next looks for work, due its delay after it was posted.
#ifndef CEFSIM_RENDERER_TASK_LOOP_H_
#define CEFSIM_RENDERER_TASK_LOOP_H_

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

namespace cefsim {
namespace internal {

class TaskLoop {
 public:
  using Task = std::function<void()>;
  using TaskId = uint64_t;

  // The loop of the running render process; null without one.
  static TaskLoop* Get();

  // The loop of the render process from now on, unless one already is.
  TaskLoop();
  TaskLoop(const TaskLoop&) = delete;
  TaskLoop& operator=(const TaskLoop&) = delete;
  ~TaskLoop();

  // Runs |task| once |delay_ms| (0 or more) have passed; never within the
  // call. The id cancels it.
  TaskId PostTask(Task task, double delay_ms);
  // A task that already ran, or an unknown id, is left alone.
  void Cancel(TaskId id);

  // Runs every task that is due now, and those they post that are due now
  // too; how many ran.
  int RunDueTasks();
  // Runs the first task that is due now, if one is; whether one ran.
  bool RunDueTask();
  // Milliseconds until the next task is due (0 when one is, or when one was
  // posted from another thread); negative when none is waiting.
  double DelayToNextTask() const;
  bool empty() const { return tasks_.empty(); }

  // Milliseconds on the loop's clock.
  double Now() const;

  // From now on the clock moves only by RunFor.
  void UseVirtualClock();
  // Virtual clock only: moves the clock |ms| forward, running each task at
  // the time it is due.
  int RunFor(double ms);

 private:
  // The render process's loop takes what was posted to the render thread.
  void AdoptPostedTasks();

  // Due time, then posting order.
  using Key = std::pair<double, TaskId>;

  bool virtual_clock_ = false;
  double virtual_now_ = 0;
  TaskId next_id_ = 1;
  std::map<Key, Task> tasks_;
  std::map<TaskId, double> due_by_id_;
};

}  // namespace internal
}  // namespace cefsim

#endif  // CEFSIM_RENDERER_TASK_LOOP_H_
