// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// setTimeout, setInterval, their clear functions and queueMicrotask, as
// Blink's DOMTimer (core/frame/dom_timer.cc) and DOMTimerCoordinator run
// them: each timer is a task of the render thread's loop (task_loop.h),
// ids count from 1 per window, a timer installed while one runs is nested
// one level deeper, and from level 5 on a delay under 4 ms becomes 4 ms.
// A single-shot delay is not raised to 1 ms (SetTimeoutWithoutClamp, on by
// default in Chromium 108); an interval is. The timers of a context stop
// when it is released (DOMTimer::ContextDestroyed).
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "cefsim/engine/engine.h"
#include "cefsim/engine/page_globals.h"
#include "cefsim/engine/v8_strings.h"
#include "cefsim/renderer/task_loop.h"

namespace cefsim {
namespace internal {
namespace {

constexpr int kMaxTimerNestingLevel = 5;
constexpr double kMinimumIntervalMs = 4;

class PageTimers : public EngineHandle {
 public:
  static PageTimers* Get() { return AttachedInstance(&instance_); }

  // The new timer's id; 0 when there is no loop to run it.
  int Install(ContextRecord* record,
              v8::Local<v8::Value> handler,
              const std::vector<v8::Local<v8::Value>>& arguments,
              double timeout_ms,
              bool single_shot) {
    TaskLoop* loop = TaskLoop::Get();
    if (!loop)
      return 0;
    v8::Isolate* isolate = Engine::GetIsolate();
    Table& table = tables_[record];
    const int id = table.NextId();
    Timer& timer = table.timers[id];
    timer.handler.Reset(isolate, handler);
    for (v8::Local<v8::Value> argument : arguments)
      timer.arguments.emplace_back(isolate, argument);
    timer.nesting_level = table.nesting_level;
    if (timeout_ms < 0)
      timeout_ms = 0;
    // Blink raises the level before it compares (crbug.com/1108877).
    if (timer.nesting_level < kMaxTimerNestingLevel * 2)
      ++timer.nesting_level;
    if (timer.nesting_level >= kMaxTimerNestingLevel &&
        timeout_ms < kMinimumIntervalMs) {
      timeout_ms = kMinimumIntervalMs;
    }
    if (!single_shot && timeout_ms < 1)
      timeout_ms = 1;
    timer.interval_ms = single_shot ? 0 : timeout_ms;
    timer.due_ms = loop->Now() + timeout_ms;
    timer.task = Post(loop, record, id, timeout_ms);
    return id;
  }

  void Remove(ContextRecord* record, int id) {
    auto table = tables_.find(record);
    if (table == tables_.end())
      return;
    auto timer = table->second.timers.find(id);
    if (timer == table->second.timers.end())
      return;
    if (TaskLoop* loop = TaskLoop::Get())
      loop->Cancel(timer->second.task);
    table->second.timers.erase(timer);
  }

  void OnContextReleased(const ContextState* state) override {
    for (auto it = tables_.begin(); it != tables_.end();) {
      if (it->first->state.get() == state) {
        CancelAll(it->second);
        it = tables_.erase(it);
      } else {
        ++it;
      }
    }
  }

  void OnEngineStopped() override {
    for (auto& entry : tables_)
      CancelAll(entry.second);
    tables_.clear();
    instance_ = nullptr;
    delete this;
  }

 private:
  struct Timer {
    v8::Global<v8::Value> handler;  // A function, or code as a string.
    std::vector<v8::Global<v8::Value>> arguments;
    int nesting_level = 0;
    double interval_ms = 0;  // 0 for a single shot.
    double due_ms = 0;
    TaskLoop::TaskId task = 0;
  };

  struct Table {
    int NextId() {
      // DOMTimerCoordinator::NextID: positive, skipping ids in use.
      for (;;) {
        last_id = last_id == INT32_MAX ? 1 : last_id + 1;
        if (timers.find(last_id) == timers.end())
          return last_id;
      }
    }

    int last_id = 0;
    int nesting_level = 0;  // Of the timer that runs now.
    std::map<int, Timer> timers;
  };

  static PageTimers* instance_;

  static void CancelAll(Table& table) {
    TaskLoop* loop = TaskLoop::Get();
    for (auto& entry : table.timers) {
      if (loop)
        loop->Cancel(entry.second.task);
    }
  }

  TaskLoop::TaskId Post(TaskLoop* loop,
                        ContextRecord* record,
                        int id,
                        double delay_ms) {
    return loop->PostTask(
        [record, id] {
          if (instance_)
            instance_->Fire(record, id);
        },
        delay_ms);
  }

  // DOMTimer::Fired.
  void Fire(ContextRecord* record, int id) {
    auto table = tables_.find(record);
    if (table == tables_.end() || record->context.IsEmpty())
      return;
    auto found = table->second.timers.find(id);
    if (found == table->second.timers.end())
      return;
    TaskLoop* loop = TaskLoop::Get();
    v8::Isolate* isolate = Engine::GetIsolate();
    v8::HandleScope handle_scope(isolate);
    v8::Local<v8::Context> context = record->context.Get(isolate);
    Timer& timer = found->second;
    table->second.nesting_level = timer.nesting_level;
    v8::Local<v8::Value> handler = timer.handler.Get(isolate);
    std::vector<v8::Local<v8::Value>> arguments;
    for (const v8::Global<v8::Value>& argument : timer.arguments)
      arguments.push_back(argument.Get(isolate));
    if (timer.interval_ms > 0) {
      // The next beat is set before the callback runs, without drift.
      const double now = loop->Now();
      double next = now + timer.interval_ms -
                    std::fmod(now > timer.due_ms ? now - timer.due_ms : 0,
                              timer.interval_ms);
      if (timer.nesting_level < kMaxTimerNestingLevel * 2)
        ++timer.nesting_level;
      if (timer.nesting_level == kMaxTimerNestingLevel &&
          timer.interval_ms < kMinimumIntervalMs) {
        next += kMinimumIntervalMs - timer.interval_ms;
        timer.interval_ms = kMinimumIntervalMs;
      }
      timer.due_ms = next;
      timer.task = Post(loop, record, id, next - now);
    } else {
      table->second.timers.erase(found);
    }
    Run(context, handler, arguments);
    // The callback may have released the context, and its table with it.
    table = tables_.find(record);
    if (table != tables_.end())
      table->second.nesting_level = 0;
    // Blink's checkpoint at the end of every task.
    isolate->PerformMicrotaskCheckpoint();
  }

  // ScheduledAction::Execute: a function with the window as |this| and the
  // arguments given, or the code compiled as a classic script.
  static void Run(v8::Local<v8::Context> context,
                  v8::Local<v8::Value> handler,
                  std::vector<v8::Local<v8::Value>>& arguments) {
    v8::Isolate* isolate = context->GetIsolate();
    v8::Context::Scope context_scope(context);
    // Verbose: what the callback throws reaches the page's error reporting.
    v8::TryCatch try_catch(isolate);
    try_catch.SetVerbose(true);
    if (handler->IsFunction()) {
      v8::MaybeLocal<v8::Value> result = handler.As<v8::Function>()->Call(
          context, context->Global(), static_cast<int>(arguments.size()),
          arguments.data());
      static_cast<void>(result);
      return;
    }
    ContextRecord* record = Engine::RecordOf(context);
    v8::ScriptOrigin origin(isolate,
                            record && record->frame
                                ? ToV8String(isolate, record->frame->GetURL())
                                : v8::String::Empty(isolate));
    v8::Local<v8::Script> script;
    if (v8::Script::Compile(context, handler.As<v8::String>(), &origin)
            .ToLocal(&script)) {
      v8::MaybeLocal<v8::Value> result = script->Run(context);
      static_cast<void>(result);
    }
  }

  std::map<ContextRecord*, Table> tables_;
};

PageTimers* PageTimers::instance_ = nullptr;

// WindowOrWorkerGlobalScope's setTimeout and setInterval: (handler,
// optional long timeout = 0, any... arguments); a handler that is not a
// function is converted to its text.
template <bool kSingleShot>
void SetTimer(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  const char* operation = kSingleShot ? "setTimeout" : "setInterval";
  if (!CheckArgumentCount(info, "Window", operation, 1))
    return;
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  v8::Local<v8::Value> handler = info[0];
  if (!handler->IsFunction()) {
    v8::Local<v8::String> code;
    if (!handler->ToString(context).ToLocal(&code))
      return;
    handler = code;
  }
  int32_t timeout = 0;
  if (info.Length() > 1 && !info[1]->Int32Value(context).To(&timeout))
    return;
  std::vector<v8::Local<v8::Value>> arguments;
  if (handler->IsFunction()) {
    for (int i = 2; i < info.Length(); ++i)
      arguments.push_back(info[i]);
  }
  ContextRecord* record = CurrentPageRecord(isolate);
  PageTimers* timers = PageTimers::Get();
  // A released window runs nothing more (Blink's timers stop with its
  // execution context).
  if (!record || !timers) {
    info.GetReturnValue().Set(0);
    return;
  }
  info.GetReturnValue().Set(
      timers->Install(record, handler, arguments, timeout, kSingleShot));
}

// clearTimeout and clearInterval are one: either clears any timer.
void ClearTimer(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  int32_t id = 0;
  if (info.Length() > 0 &&
      !info[0]->Int32Value(isolate->GetCurrentContext()).To(&id)) {
    return;
  }
  ContextRecord* record = CurrentPageRecord(isolate);
  PageTimers* timers = PageTimers::Get();
  if (record && timers && id > 0)
    timers->Remove(record, id);
}

// WindowOrWorkerGlobalScope::queueMicrotask: the callback runs at the next
// microtask checkpoint; what it throws is reported like any uncaught error.
void QueueMicrotask(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  if (!CheckArgumentCount(info, "Window", "queueMicrotask", 1))
    return;
  // Chromium 108's bindings word a callback that is not one as any other
  // argument of the wrong type (NativeValueTraits<IDLCallbackFunction>).
  if (!info[0]->IsFunction()) {
    ThrowArgumentNotOfType(isolate, "Window", "queueMicrotask", 1, "Function");
    return;
  }
  if (!CurrentPageRecord(isolate))
    return;
  isolate->EnqueueMicrotask(info[0].As<v8::Function>());
}

int g_set_timeout_key;
int g_set_interval_key;
int g_clear_timeout_key;
int g_clear_interval_key;
int g_queue_microtask_key;

v8::Local<v8::FunctionTemplate> Method(v8::Isolate* isolate,
                                       const void* key,
                                       v8::FunctionCallback callback,
                                       int length) {
  return CachedFunctionTemplate(isolate, key, [=] {
    return v8::FunctionTemplate::New(isolate, callback, v8::Local<v8::Value>(),
                                     v8::Local<v8::Signature>(), length,
                                     v8::ConstructorBehavior::kThrow);
  });
}

}  // namespace

void InstallTimers(v8::Local<v8::Context> context) {
  v8::Isolate* isolate = context->GetIsolate();
  v8::Local<v8::Object> global = context->Global();
  DefineMethod(context, global, "setTimeout",
               Method(isolate, &g_set_timeout_key, SetTimer<true>, 1));
  DefineMethod(context, global, "setInterval",
               Method(isolate, &g_set_interval_key, SetTimer<false>, 1));
  DefineMethod(context, global, "clearTimeout",
               Method(isolate, &g_clear_timeout_key, ClearTimer, 0));
  DefineMethod(context, global, "clearInterval",
               Method(isolate, &g_clear_interval_key, ClearTimer, 0));
  DefineMethod(context, global, "queueMicrotask",
               Method(isolate, &g_queue_microtask_key, QueueMicrotask, 1));
}

}  // namespace internal
}  // namespace cefsim
