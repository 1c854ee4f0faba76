// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// CefPostTask, CefPostDelayedTask and CefCurrentlyOn for TID_RENDERER as a
// render process handler uses them: tasks from the render thread, from V8
// handlers and from other threads all run later, on the render thread's own
// loop, in the order they were posted.
#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "gtest/gtest.h"
#include "include/base/cef_bind.h"
#include "include/base/cef_callback.h"
#include "include/cef_task.h"
#include "include/cef_v8.h"
#include "include/wrapper/cef_closure_task.h"
#include "tests/cefsim/script_fixture.h"
#include "tests/cefsim/test_app.h"

namespace cefsim_test {
namespace {

// What a task saw when it ran.
struct TaskRun {
  std::string name;
  std::thread::id thread;
  bool on_renderer = false;
  bool on_ui = false;
};

class RecordingTask : public CefTask {
 public:
  RecordingTask(std::string name, std::vector<TaskRun>* log)
      : name_(std::move(name)), log_(log) {}
  void Execute() override {
    log_->push_back({name_, std::this_thread::get_id(),
                     CefCurrentlyOn(TID_RENDERER), CefCurrentlyOn(TID_UI)});
  }

 private:
  const std::string name_;
  std::vector<TaskRun>* const log_;
  IMPLEMENT_REFCOUNTING(RecordingTask);
};

std::vector<std::string> Names(const std::vector<TaskRun>& log) {
  std::vector<std::string> names;
  for (const TaskRun& run : log)
    names.push_back(run.name);
  return names;
}

class RenderTaskTest : public RenderProcessFixture {
 protected:
  void SetUp() override {
    RenderProcessFixture::SetUp();
    process_->Start();
  }
  int RunTasks() { return process_->tasks().RunDueTasks(); }

  std::vector<TaskRun> log_;
};

// CefPostTask binds CefTask::Execute to the thread's task runner
// (libcef/common/task_impl.cc), which for TID_RENDERER is the render
// thread's (CefTaskRunnerManager::GetRenderTaskRunner): never run within the
// call, run in posting order by the render thread's loop, then released.
TEST_F(RenderTaskTest, CefPostTaskFromTheRenderThreadRunsLaterInOrder) {
  CefRefPtr<CefTask> first = new RecordingTask("first", &log_);
  EXPECT_TRUE(CefPostTask(TID_RENDERER, first));
  EXPECT_TRUE(CefPostTask(TID_RENDERER, new RecordingTask("second", &log_)));
  EXPECT_TRUE(CefPostTask(
      TID_RENDERER, base::BindOnce(
                        [](std::vector<TaskRun>* log) {
                          log->push_back({"closure", std::this_thread::get_id(),
                                          CefCurrentlyOn(TID_RENDERER), false});
                        },
                        &log_)));
  EXPECT_TRUE(log_.empty());
  EXPECT_FALSE(first->HasOneRef());

  EXPECT_EQ(RunTasks(), 3);
  EXPECT_EQ(Names(log_),
            (std::vector<std::string>{"first", "second", "closure"}));
  for (const TaskRun& run : log_) {
    EXPECT_EQ(run.thread, std::this_thread::get_id()) << run.name;
    EXPECT_TRUE(run.on_renderer) << run.name;
    EXPECT_FALSE(run.on_ui) << run.name;
  }
  EXPECT_TRUE(first->HasOneRef());
  EXPECT_EQ(RunTasks(), 0);
}

// A task posted from other threads waits for the render thread's loop and
// runs there, not on the thread that posted it; CefCurrentlyOn(TID_RENDERER)
// is false on the posting thread (RunsTasksInCurrentSequence).
TEST_F(RenderTaskTest, CefPostTaskFromOtherThreadsRunsOnTheRenderThread) {
  constexpr int kThreads = 4;
  constexpr int kPerThread = 50;
  std::atomic<int> posted{0};
  std::atomic<int> on_renderer_elsewhere{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      if (CefCurrentlyOn(TID_RENDERER))
        ++on_renderer_elsewhere;
      for (int i = 0; i < kPerThread; ++i) {
        const std::string name = std::to_string(t) + "." + std::to_string(i);
        if (CefPostTask(TID_RENDERER, new RecordingTask(name, &log_)))
          ++posted;
      }
    });
  }
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(on_renderer_elsewhere.load(), 0);
  EXPECT_EQ(posted.load(), kThreads * kPerThread);
  EXPECT_TRUE(log_.empty());

  EXPECT_EQ(process_->tasks().DelayToNextTask(), 0);
  EXPECT_EQ(RunTasks(), kThreads * kPerThread);
  ASSERT_EQ(log_.size(), static_cast<size_t>(kThreads * kPerThread));
  // Each thread's tasks in the order that thread posted them.
  std::vector<int> next(kThreads, 0);
  for (const TaskRun& run : log_) {
    EXPECT_EQ(run.thread, std::this_thread::get_id());
    EXPECT_TRUE(run.on_renderer);
    const int t = std::stoi(run.name.substr(0, run.name.find('.')));
    EXPECT_EQ(run.name, std::to_string(t) + "." + std::to_string(next[t]));
    ++next[t];
  }
}

// PostDelayedTask: due its delay after the post, beside the page's timers
// on the same clock; a negative delay is none.
TEST_F(RenderTaskTest, CefPostDelayedTaskWaitsItsDelay) {
  process_->tasks().UseVirtualClock();
  EXPECT_TRUE(
      CefPostDelayedTask(TID_RENDERER, new RecordingTask("at 10", &log_), 10));
  EXPECT_TRUE(
      CefPostDelayedTask(TID_RENDERER, new RecordingTask("at 5", &log_), 5));
  EXPECT_TRUE(
      CefPostDelayedTask(TID_RENDERER, new RecordingTask("now", &log_), -7));
  process_->tasks().RunFor(4);
  EXPECT_EQ(Names(log_), (std::vector<std::string>{"now"}));
  process_->tasks().RunFor(1);
  EXPECT_EQ(Names(log_), (std::vector<std::string>{"now", "at 5"}));
  process_->tasks().RunFor(4);
  EXPECT_EQ(log_.size(), 2u);
  process_->tasks().RunFor(1);
  EXPECT_EQ(Names(log_), (std::vector<std::string>{"now", "at 5", "at 10"}));
}

// GetTaskRunner finds no runner for TID_UI in a render process (no browser
// UI thread) nor for the browser process's other named threads here; the
// post fails and the task is not kept.
TEST_F(RenderTaskTest, ThreadsARenderProcessLacksRefuseTheTask) {
  for (CefThreadId id : {TID_UI, TID_IO, TID_FILE_BACKGROUND}) {
    CefRefPtr<CefTask> task = new RecordingTask("never", &log_);
    EXPECT_FALSE(CefPostTask(id, task)) << id;
    EXPECT_FALSE(CefPostDelayedTask(id, task, 1)) << id;
    EXPECT_TRUE(task->HasOneRef()) << id;
  }
  EXPECT_FALSE(CefPostTask(TID_RENDERER, CefRefPtr<CefTask>()));
  EXPECT_EQ(RunTasks(), 0);
  EXPECT_TRUE(log_.empty());
}

// Once the render process ends, its runner is gone: what waited is released
// unrun, and later posts fail, as in a process with no render thread.
TEST_F(RenderTaskTest, TasksLeftWhenTheRenderProcessEndsAreReleasedUnrun) {
  CefRefPtr<CefTask> waiting = new RecordingTask("waiting", &log_);
  CefRefPtr<CefTask> delayed = new RecordingTask("delayed", &log_);
  ASSERT_TRUE(CefPostTask(TID_RENDERER, waiting));
  ASSERT_TRUE(CefPostDelayedTask(TID_RENDERER, delayed, 60000));
  // The delayed one waits in the loop; "late" has not reached it yet.
  EXPECT_EQ(RunTasks(), 1);
  EXPECT_EQ(Names(log_), (std::vector<std::string>{"waiting"}));
  CefRefPtr<CefTask> late = new RecordingTask("late", &log_);
  ASSERT_TRUE(CefPostTask(TID_RENDERER, late));
  process_.reset();
  EXPECT_EQ(Names(log_), (std::vector<std::string>{"waiting"}));
  EXPECT_TRUE(late->HasOneRef());
  EXPECT_TRUE(waiting->HasOneRef());
  EXPECT_TRUE(delayed->HasOneRef());
  EXPECT_FALSE(CefCurrentlyOn(TID_RENDERER));
  CefRefPtr<CefTask> after = new RecordingTask("after", &log_);
  EXPECT_FALSE(CefPostTask(TID_RENDERER, after));
  EXPECT_TRUE(after->HasOneRef());
  // The fixture's TearDown expects a process.
  process_ = std::make_unique<cefsim::RenderProcess>(app_);
}

// A V8 handler that posts: the task runs after the handler and the script
// that called it have returned, on the same thread, and may enter the
// context again to run script.
class PostingHandler : public CefV8Handler {
 public:
  explicit PostingHandler(std::vector<std::string>* log) : log_(log) {}
  bool Execute(const CefString& name,
               CefRefPtr<CefV8Value> object,
               const CefV8ValueList& arguments,
               CefRefPtr<CefV8Value>& retval,
               CefString& exception) override {
    CefRefPtr<CefV8Context> context = CefV8Context::GetCurrentContext();
    const std::string tag = arguments.empty()
                                ? std::string()
                                : arguments[0]->GetStringValue().ToString();
    std::vector<std::string>* log = log_;
    CefPostTask(TID_RENDERER,
                base::BindOnce(
                    [](CefRefPtr<CefV8Context> context, std::string tag,
                       std::vector<std::string>* log) {
                      log->push_back("task " + tag);
                      CefRefPtr<CefV8Value> retval;
                      CefRefPtr<CefV8Exception> exception;
                      if (CefCurrentlyOn(TID_RENDERER) && context->Enter()) {
                        context->Eval("ran.push('" + tag + "')", CefString(), 1,
                                      retval, exception);
                        context->Exit();
                      }
                    },
                    context, tag, log));
    log_->push_back("handler " + tag);
    return true;
  }

 private:
  std::vector<std::string>* const log_;
  IMPLEMENT_REFCOUNTING(PostingHandler);
};

class RenderTaskScriptTest : public ScriptTest {};

TEST_F(RenderTaskScriptTest, ATaskPostedFromAV8HandlerRunsAfterIt) {
  std::vector<std::string> log;
  context_->GetGlobal()->SetValue(
      "post", CefV8Value::CreateFunction("post", new PostingHandler(&log)),
      V8_PROPERTY_ATTRIBUTE_NONE);
  Eval("globalThis.ran = []; post('a'); post('b');");
  EXPECT_EQ(EvalToString("ran.length"), "0");
  EXPECT_EQ(log, (std::vector<std::string>{"handler a", "handler b"}));
  process_->tasks().RunDueTasks();
  EXPECT_EQ(log, (std::vector<std::string>{"handler a", "handler b", "task a",
                                           "task b"}));
  EXPECT_EQ(EvalToString("ran.join()"), "a,b");
}

}  // namespace
}  // namespace cefsim_test
