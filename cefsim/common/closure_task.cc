// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// include/wrapper/cef_closure_task.h, which CEF's wrapper library builds
// over CefPostTask; common to both processes, as that library is.
#include "include/wrapper/cef_closure_task.h"

#include <utility>

#include "include/base/cef_callback.h"

namespace {

class OnceClosureTask : public CefTask {
 public:
  explicit OnceClosureTask(base::OnceClosure closure)
      : closure_(std::move(closure)) {}
  void Execute() override {
    if (closure_)
      std::move(closure_).Run();
  }

 private:
  base::OnceClosure closure_;
  IMPLEMENT_REFCOUNTING(OnceClosureTask);
};

class RepeatingClosureTask : public CefTask {
 public:
  explicit RepeatingClosureTask(const base::RepeatingClosure& closure)
      : closure_(closure) {}
  void Execute() override {
    if (closure_)
      closure_.Run();
  }

 private:
  base::RepeatingClosure closure_;
  IMPLEMENT_REFCOUNTING(RepeatingClosureTask);
};

}  // namespace

CefRefPtr<CefTask> CefCreateClosureTask(base::OnceClosure closure) {
  return new OnceClosureTask(std::move(closure));
}

CefRefPtr<CefTask> CefCreateClosureTask(const base::RepeatingClosure& closure) {
  return new RepeatingClosureTask(closure);
}

bool CefPostTask(CefThreadId threadId, base::OnceClosure closure) {
  return CefPostTask(threadId, CefCreateClosureTask(std::move(closure)));
}

bool CefPostTask(CefThreadId threadId, const base::RepeatingClosure& closure) {
  return CefPostTask(threadId, CefCreateClosureTask(closure));
}

bool CefPostDelayedTask(CefThreadId threadId,
                        base::OnceClosure closure,
                        int64 delay_ms) {
  return CefPostDelayedTask(threadId, CefCreateClosureTask(std::move(closure)),
                            delay_ms);
}

bool CefPostDelayedTask(CefThreadId threadId,
                        const base::RepeatingClosure& closure,
                        int64 delay_ms) {
  return CefPostDelayedTask(threadId, CefCreateClosureTask(closure), delay_ms);
}
