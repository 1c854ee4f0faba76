// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// CEF's base callbacks and closure tasks as a host uses them
// (include/base/cef_callback.h, cef_bind.h, include/wrapper/
// cef_closure_task.h): bound arguments, receivers kept alive, a once
// callback's single run, and closures posted to the UI thread.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gtest/gtest.h"
#include "include/base/cef_bind.h"
#include "include/base/cef_callback.h"
#include "include/cef_app.h"
#include "include/wrapper/cef_closure_task.h"

namespace {

class Counter : public CefBaseRefCounted {
 public:
  void Add(std::vector<std::string>* log, int amount) {
    total += amount;
    log->push_back("add " + std::to_string(amount));
  }
  int total = 0;

 private:
  IMPLEMENT_REFCOUNTING(Counter);
};

int Sum(std::unique_ptr<int> bound, int unbound) {
  return *bound + unbound;
}

TEST(ClosureTaskTest, BoundArgumentsReceiversAndRuns) {
  // A move-only bound argument moves in at bind and out at the one run.
  base::OnceCallback<int(int)> sum =
      base::BindOnce(&Sum, std::make_unique<int>(40));
  ASSERT_FALSE(sum.is_null());
  EXPECT_EQ(std::move(sum).Run(2), 42);
  EXPECT_TRUE(sum.is_null());

  // A CefRefPtr receiver keeps its object until the callback goes.
  std::vector<std::string> log;
  Counter* raw = new Counter();
  CefRefPtr<Counter> counter(raw);
  base::RepeatingCallback<void(int)> add =
      base::BindRepeating(&Counter::Add, counter, &log);
  counter = nullptr;
  EXPECT_TRUE(raw->HasOneRef());
  add.Run(1);
  base::RepeatingCallback<void(int)> copy = add;
  copy.Run(2);
  EXPECT_EQ(raw->total, 3);
  // A repeating callback handed on as a once one still shares its state.
  base::OnceCallback<void(int)> once = copy;
  std::move(once).Run(3);
  EXPECT_EQ(raw->total, 6);
  EXPECT_EQ(log, (std::vector<std::string>{"add 1", "add 2", "add 3"}));
  add.Reset();
  EXPECT_TRUE(add.is_null());
  EXPECT_FALSE(copy.is_null());

  // Unretained binds a receiver the callback does not keep.
  Counter stack_counter;  // Never referenced, so never released.
  base::OnceClosure unretained =
      base::BindOnce(&Counter::Add, base::Unretained(&stack_counter), &log, 5);
  std::move(unretained).Run();
  EXPECT_EQ(stack_counter.total, 5);

  // A lambda that captures nothing, its values bound.
  std::string text;
  base::OnceClosure append =
      base::BindOnce([](std::string* out, std::string word) { *out += word; },
                     &text, std::string("bound"));
  std::move(append).Run();
  EXPECT_EQ(text, "bound");
}

// Closure tasks run on the UI thread in the order posted, delayed ones
// after their delay, through the same CefPostTask as any CefTask.
TEST(ClosureTaskTest, ClosuresPostedToTheUiThreadRunInOrder) {
  std::vector<std::string> ran;
  EXPECT_FALSE(CefPostTask(TID_UI, base::BindOnce([] {})));
  CefSettings settings;
  CefString(&settings.browser_subprocess_path) = "/bin/false";
  ASSERT_TRUE(CefInitialize(CefMainArgs(), settings, nullptr, nullptr));
  auto record = [](std::vector<std::string>* into, std::string what) {
    into->push_back(what);
  };
  EXPECT_TRUE(CefPostDelayedTask(
      TID_UI, base::BindOnce(record, &ran, std::string("delayed")), 20));
  EXPECT_TRUE(
      CefPostTask(TID_UI, base::BindOnce(record, &ran, std::string("once"))));
  const base::RepeatingClosure twice =
      base::BindRepeating(record, &ran, std::string("repeating"));
  EXPECT_TRUE(CefPostTask(TID_UI, twice));
  EXPECT_TRUE(CefPostTask(TID_UI, CefCreateClosureTask(twice)));
  EXPECT_FALSE(CefPostTask(TID_IO, base::BindOnce([] {})));
  EXPECT_TRUE(
      CefPostDelayedTask(TID_UI, base::BindOnce(&CefQuitMessageLoop), 40));
  CefRunMessageLoop();
  EXPECT_EQ(ran, (std::vector<std::string>{"once", "repeating", "repeating",
                                           "delayed"}));
  CefShutdown();
}

}  // namespace
