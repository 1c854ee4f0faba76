// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// bramble_app and V8Helpers::CV8Handler are shared through CefRefPtr by CEF's
// threads: their reference counts are taken and dropped from many threads at
// once, and the last reference may go on any of them. Run under
// ThreadSanitizer, which reports a count that is not changed atomically, or
// a destruction that does not happen after every other thread's last use.
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/bramble_app.h"
#include "cefsim/test_api/browser.h"
#include "cefsim/test_api/render_process.h"
#include "include/cef_command_line.h"
#include "v8helpers/v8_handler.h"

namespace {

constexpr int kThreads = 8;
constexpr int kCopiesPerThread = 20000;
constexpr int kRounds = 100;

// Starts |count| threads that run |body| (given the thread's index) at the
// same moment, as near as spinning gets, and joins them.
void RunTogether(int count, const std::function<void(int)>& body) {
  std::atomic<int> waiting{count};
  std::vector<std::thread> threads;
  for (int i = 0; i < count; ++i) {
    threads.emplace_back([&, i] {
      waiting.fetch_sub(1);
      while (waiting.load() > 0)
        std::this_thread::yield();
      body(i);
    });
  }
  for (std::thread& thread : threads)
    thread.join();
}

void NativeNoop(CefRefPtr<CefFrame>, const CefV8ValueList&) {}

class RefCountRaceTest : public testing::Test {
 protected:
  void SetUp() override {
    process_ = std::make_unique<cefsim::RenderProcess>(nullptr);
    browser_ = process_->CreateBrowser(0);
    frame_ = browser_->main_frame();
    frame_refs_ = frame_->ref_count();
  }
  void TearDown() override {
    frame_ = nullptr;
    browser_ = nullptr;
    process_.reset();
  }

  // The subjects: a new object with one reference, and what a thread does
  // with a reference of its own: calls that read the object and take
  // further references.
  struct Subject {
    std::string name;
    std::function<CefRefPtr<CefBaseRefCounted>()> make;
    std::function<void(CefBaseRefCounted*)> use;
  };

  std::vector<Subject> Subjects() {
    return {
        {"bramble_app",
         [] { return CefRefPtr<CefBaseRefCounted>(new bramble_app()); },
         [](CefBaseRefCounted* object) {
           auto* app = dynamic_cast<bramble_app*>(object);
           CefRefPtr<CefRenderProcessHandler> handler =
               app->GetRenderProcessHandler();
           CefRefPtr<CefCommandLine> command_line =
               CefCommandLine::CreateCommandLine();
           app->OnBeforeCommandLineProcessing(CefString("renderer"),
                                              command_line);
         }},
        {"CV8Handler",
         [this] {
           CefRefPtr<V8Helpers::CV8Handler> handler(
               new V8Helpers::CV8Handler(frame_));
           handler->SetFunction("TriggerEvent", NativeNoop);
           return CefRefPtr<CefBaseRefCounted>(handler.get());
         },
         [](CefBaseRefCounted* object) {
           auto* handler = dynamic_cast<V8Helpers::CV8Handler*>(object);
           CefRefPtr<CefV8Handler> as_handler(handler);
           CefRefPtr<CefV8Value> retval;
           CefString exception;
           // A name with no entry reads the table and calls nothing.
           handler->Execute(CefString("NoSuchFunction"), nullptr, {}, retval,
                            exception);
         }},
    };
  }

  std::unique_ptr<cefsim::RenderProcess> process_;
  CefRefPtr<cefsim::Browser> browser_;
  CefRefPtr<cefsim::Frame> frame_;
  int frame_refs_ = 0;
};

TEST_F(RefCountRaceTest, CopiesOnManyThreadsLeaveTheCountAsItWas) {
  for (const Subject& subject : Subjects()) {
    SCOPED_TRACE(subject.name);
    CefRefPtr<CefBaseRefCounted> shared = subject.make();
    RunTogether(kThreads, [&](int) {
      for (int i = 0; i < kCopiesPerThread; ++i) {
        CefRefPtr<CefBaseRefCounted> copy = shared;
        if (i % 64 == 0)
          subject.use(copy.get());
      }
    });
    EXPECT_TRUE(shared->HasOneRef());
    EXPECT_TRUE(shared->HasAtLeastOneRef());
  }
  // The handlers are gone, and with them their frame references.
  EXPECT_EQ(frame_->ref_count(), frame_refs_);
}

TEST_F(RefCountRaceTest, TheLastReleaseOnAnyThreadDestroysExactlyOnce) {
  for (const Subject& subject : Subjects()) {
    SCOPED_TRACE(subject.name);
    for (int round = 0; round < kRounds; ++round) {
      CefRefPtr<CefBaseRefCounted> made = subject.make();
      CefBaseRefCounted* object = made.get();
      // One reference for each thread; then the threads hold the only ones,
      // and whichever drops the last destroys the object.
      for (int i = 0; i < kThreads; ++i)
        object->AddRef();
      made = nullptr;
      std::atomic<int> destroyed{0};
      RunTogether(kThreads, [&](int) {
        subject.use(object);
        if (object->Release())
          destroyed.fetch_add(1);
      });
      ASSERT_EQ(destroyed.load(), 1);
    }
  }
  EXPECT_EQ(frame_->ref_count(), frame_refs_);
}

}  // namespace
