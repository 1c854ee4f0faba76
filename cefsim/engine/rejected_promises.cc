// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "cefsim/engine/rejected_promises.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cefsim/engine/engine.h"
#include "cefsim/engine/v8_context_impl.h"
#include "cefsim/engine/v8_exception_impl.h"
#include "cefsim/engine/v8_strings.h"
#include "cefsim/renderer/task_loop.h"

namespace cefsim {
namespace internal {
namespace {

// ThreadDebugger::PromiseRejected: the message V8 makes for the value,
// "Uncaught " turned into "Uncaught (in promise) ".
CefString ReportText(v8::Isolate* isolate, v8::Local<v8::Message> message) {
  const std::string prefix = "Uncaught (in promise)";
  const std::string text = FromV8String(isolate, message->Get()).ToString();
  if (text.empty())
    return prefix;
  if (text.compare(0, 9, "Uncaught ") == 0)
    return prefix + text.substr(8);
  return text;
}

class RejectedPromises : public EngineHandle {
 public:
  static RejectedPromises* Get() { return AttachedInstance(&instance_); }

  // RejectedPromises::RejectedWithNoHandler, with the location and text
  // taken now, as Blink takes them.
  void RejectedWithNoHandler(v8::Local<v8::Context> context,
                             ContextRecord* record,
                             v8::PromiseRejectMessage& data) {
    TaskLoop* loop = TaskLoop::Get();
    if (!loop)
      return;
    v8::Isolate* isolate = context->GetIsolate();
    v8::Local<v8::Message> message =
        v8::Exception::CreateMessage(isolate, data.GetValue());
    Pending pending;
    pending.promise.Reset(isolate, data.GetPromise());
    pending.record = record;
    pending.state = record->state;
    pending.exception =
        MakeException(context, message, ReportText(isolate, message));
    queue_.push_back(std::move(pending));
    // RejectedPromises::ProcessQueue posts the report as a task.
    if (!posted_) {
      posted_ = true;
      loop->PostTask(
          [] {
            if (instance_)
              instance_->ProcessQueueNow();
          },
          0);
    }
  }

  // RejectedPromises::HandlerAdded: one still queued is not reported.
  void HandlerAdded(v8::Local<v8::Promise> promise) {
    for (auto it = queue_.begin(); it != queue_.end(); ++it) {
      if (it->promise == promise) {
        queue_.erase(it);
        return;
      }
    }
  }

  void OnContextReleased(const ContextState* state) override {
    for (auto it = queue_.begin(); it != queue_.end();) {
      if (it->state.get() == state)
        it = queue_.erase(it);
      else
        ++it;
    }
  }

  void OnEngineStopped() override {
    queue_.clear();
    instance_ = nullptr;
    delete this;
  }

 private:
  struct Pending {
    v8::Global<v8::Promise> promise;
    ContextRecord* record = nullptr;
    std::shared_ptr<ContextState> state;
    CefRefPtr<CefV8Exception> exception;
  };

  friend RejectedPromises* AttachedInstance<RejectedPromises>(
      RejectedPromises** instance);
  RejectedPromises() = default;
  ~RejectedPromises() override = default;

  // RejectedPromises::ProcessQueueNow: what still has no handler.
  void ProcessQueueNow() {
    posted_ = false;
    std::vector<Pending> queue;
    queue.swap(queue_);
    v8::Isolate* isolate = Engine::GetIsolate();
    if (!isolate)
      return;
    v8::HandleScope handle_scope(isolate);
    for (Pending& pending : queue) {
      ContextRecord* record = pending.record;
      if (!pending.state->valid || !record->host || record->context.IsEmpty())
        continue;
      if (pending.promise.Get(isolate)->HasHandler())
        continue;
      CefRefPtr<CefV8Context> context =
          new V8ContextImpl(isolate, record->context.Get(isolate));
      record->host->OnConsoleError(context, pending.exception);
    }
  }

  static RejectedPromises* instance_;
  std::vector<Pending> queue_;
  bool posted_ = false;
};

RejectedPromises* RejectedPromises::instance_ = nullptr;

}  // namespace

void OnPromiseReject(v8::PromiseRejectMessage data) {
  v8::Isolate* isolate = Engine::GetIsolate();
  if (!isolate)
    return;
  v8::HandleScope handle_scope(isolate);
  v8::Local<v8::Promise> promise = data.GetPromise();
  v8::Local<v8::Context> context;
  if (!promise->GetCreationContext().ToLocal(&context))
    return;
  ContextRecord* record = Engine::RecordOf(context);
  if (!record || !record->host)
    return;
  RejectedPromises* promises = RejectedPromises::Get();
  if (!promises)
    return;
  switch (data.GetEvent()) {
    case v8::kPromiseRejectWithNoHandler:
      promises->RejectedWithNoHandler(context, record, data);
      break;
    case v8::kPromiseHandlerAddedAfterReject:
      promises->HandlerAdded(promise);
      break;
    default:
      // Blink ignores a reject or resolve after the promise was resolved.
      break;
  }
}

}  // namespace internal
}  // namespace cefsim
