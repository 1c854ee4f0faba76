// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The stand-in's browser process as CEF's API has it, without a browser:
// CefSettings and the strings a host writes into it, CefInitialize's calls
// into the application, and the UI thread's tasks. Browsers and their render
// processes are the end-to-end suite's (tests/e2e/cef_host_test.cc).
#include <time.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "cefsim/browser/browser_process.h"
#include "gtest/gtest.h"
#include "include/cef_app.h"
#include "include/cef_task.h"

namespace {

using cefsim::browser::MakeTask;

// CEF's own way to set a settings string, and its copies (CefStructBase in
// CEF's include/internal/cef_types_wrappers.h): a copy owns its strings.
TEST(BrowserProcessTest, SettingsHoldTheStringsAHostWritesAndCopiesOwnThem) {
  CefSettings settings;
  EXPECT_EQ(settings.size, sizeof(cef_settings_t));
  EXPECT_EQ(settings.browser_subprocess_path.length, 0u);
  CefString(&settings.browser_subprocess_path) = "/opt/app/sub\u00e9";
  EXPECT_EQ(CefString(&settings.browser_subprocess_path).ToString(),
            "/opt/app/sub\u00e9");
  CefSettings copy(settings);
  CefString(&settings.browser_subprocess_path) = "";
  EXPECT_EQ(settings.browser_subprocess_path.length, 0u);
  EXPECT_EQ(CefString(&copy.browser_subprocess_path).ToString(),
            "/opt/app/sub\u00e9");
  CefString path(&copy.browser_subprocess_path);
  CefString detached(path);
  detached = "elsewhere";  // A copy of an attached string writes nothing.
  EXPECT_EQ(CefString(&copy.browser_subprocess_path).ToString(),
            "/opt/app/sub\u00e9");
}

class RecordingApp : public CefApp, public CefBrowserProcessHandler {
 public:
  CefRefPtr<CefBrowserProcessHandler> GetBrowserProcessHandler() override {
    return this;
  }
  void OnBeforeCommandLineProcessing(
      const CefString& process_type,
      CefRefPtr<CefCommandLine> command_line) override {
    calls.push_back("command line for '" + process_type.ToString() + "'");
    command_line->AppendSwitch("allow-file-access-from-files");
  }
  void OnContextInitialized() override {
    calls.push_back("context initialized");
  }
  std::vector<std::string> calls;

 private:
  IMPLEMENT_REFCOUNTING(RecordingApp);
};

CefSettings Settings() {
  CefSettings settings;
  CefString(&settings.browser_subprocess_path) = "/bin/false";
  return settings;
}

TEST(BrowserProcessTest, InitializeCallsTheApplicationThenTasksRunOnTheUi) {
  EXPECT_FALSE(CefPostTask(TID_UI, MakeTask([] {})));
  CefRefPtr<RecordingApp> app = new RecordingApp();
  ASSERT_TRUE(CefInitialize(CefMainArgs(), Settings(), app.get(), nullptr));
  EXPECT_EQ(app->calls, (std::vector<std::string>{"command line for ''",
                                                  "context initialized"}));
  EXPECT_TRUE(CefCommandLine::GetGlobalCommandLine()->HasSwitch(
      "allow-file-access-from-files"));
  EXPECT_FALSE(CefInitialize(CefMainArgs(), Settings(), app.get(), nullptr));

  std::vector<std::string> ran;
  const auto start = std::chrono::steady_clock::now();
  auto elapsed = [&] { return std::chrono::steady_clock::now() - start; };
  std::chrono::steady_clock::duration delayed_at{};
  ASSERT_TRUE(CefPostDelayedTask(TID_UI, MakeTask([&] {
                                   ran.push_back("delayed");
                                   delayed_at = elapsed();
                                 }),
                                 50));
  ASSERT_TRUE(CefPostTask(TID_UI, MakeTask([&] {
                            EXPECT_TRUE(CefCurrentlyOn(TID_UI));
                            ran.push_back("first");
                          })));
  std::thread other([&] {
    EXPECT_FALSE(CefCurrentlyOn(TID_UI));
    EXPECT_TRUE(CefPostTask(
        TID_UI, MakeTask([&] { ran.push_back("from another thread"); })));
    EXPECT_FALSE(CefPostTask(TID_IO, MakeTask([] {})));
  });
  other.join();
  EXPECT_TRUE(ran.empty());  // Nothing runs before the loop does.
  ASSERT_TRUE(CefPostTask(TID_UI, MakeTask([&] {
                            ran.push_back("quit");
                            CefQuitMessageLoop();
                          })));
  CefRunMessageLoop();
  EXPECT_EQ(ran,
            (std::vector<std::string>{"first", "from another thread", "quit"}));
  while (ran.size() < 4 && elapsed() < std::chrono::seconds(10))
    CefDoMessageLoopWork();
  ASSERT_EQ(ran.size(), 4u);
  EXPECT_EQ(ran.back(), "delayed");
  EXPECT_GE(delayed_at, std::chrono::milliseconds(50));
  CefShutdown();
  EXPECT_FALSE(CefPostTask(TID_UI, MakeTask([] {})));
}

// CefDoMessageLoopWork runs what is ready, as CEF's does through
// RunLoop::RunUntilIdle (libcef/browser/context.cc): tasks that tasks post
// run in the same call, and a delayed task not yet due neither runs nor
// holds the call (cef_app.h: "This function will not block").
TEST(BrowserProcessTest, OneLoopWorkRunsWhatTasksPostAndWaitsForNothing) {
  ASSERT_TRUE(CefInitialize(CefMainArgs(), Settings(), nullptr, nullptr));
  std::vector<std::string> ran;
  ASSERT_TRUE(CefPostDelayedTask(
      TID_UI, MakeTask([&] { ran.push_back("an hour later"); }),
      60 * 60 * 1000));
  ASSERT_TRUE(CefPostTask(TID_UI, MakeTask([&] {
                            ran.push_back("first");
                            CefPostTask(TID_UI, MakeTask([&] {
                                          ran.push_back("posted by first");
                                          CefPostTask(
                                              TID_UI, MakeTask([&] {
                                                ran.push_back("posted by that");
                                              }));
                                        }));
                          })));
  CefDoMessageLoopWork();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "posted by first",
                                           "posted by that"}));
  CefDoMessageLoopWork();
  EXPECT_EQ(ran.size(), 3u);
  CefShutdown();
}

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec + now.tv_nsec / 1e9;
}

// With no render process to read from, CefRunMessageLoop sleeps until a task
// is posted or a delayed one is due, as Chromium's loop waits on its event
// (base/message_loop/message_pump_default.cc); spinning would burn the
// whole wait on the UI thread.
TEST(BrowserProcessTest, AnIdleLoopSleepsUntilItsTasksComeInsteadOfSpinning) {
  ASSERT_TRUE(CefInitialize(CefMainArgs(), Settings(), nullptr, nullptr));
  std::vector<std::string> ran;
  ASSERT_TRUE(CefPostDelayedTask(
      TID_UI, MakeTask([&] { ran.push_back("delayed"); }), 300));
  std::thread other([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(CefPostTask(TID_UI, MakeTask([&] {
                              ran.push_back("quit");
                              CefQuitMessageLoop();
                            })));
  });
  const double cpu_before = ThreadCpuSeconds();
  CefRunMessageLoop();
  const double cpu = ThreadCpuSeconds() - cpu_before;
  other.join();
  EXPECT_EQ(ran, (std::vector<std::string>{"delayed", "quit"}));
  // Spinning spends about the whole half second.
  EXPECT_LT(cpu, 0.15);
  CefShutdown();
}

TEST(BrowserProcessTest, InitializeRefusesWhatTheStandInCannotRun) {
  struct Case {
    const char* what;
    void (*change)(CefSettings*);
  };
  const Case cases[] = {
      {"multi_threaded_message_loop",
       [](CefSettings* s) { s->multi_threaded_message_loop = true; }},
      {"external_message_pump",
       [](CefSettings* s) { s->external_message_pump = true; }},
      {"no browser_subprocess_path",
       [](CefSettings* s) { CefString(&s->browser_subprocess_path) = ""; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CefSettings settings = Settings();
    c.change(&settings);
    EXPECT_FALSE(CefInitialize(CefMainArgs(), settings, nullptr, nullptr));
    EXPECT_FALSE(CefPostTask(TID_UI, MakeTask([] {})));
  }
}

}  // namespace
