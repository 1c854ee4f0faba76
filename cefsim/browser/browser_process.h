// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The stand-in's browser process between CefInitialize and CefShutdown: the
// application, the settings it reads, the UI thread's tasks, the browsers
// and the render processes that are ending. The loop of CefRunMessageLoop
// runs the tasks and reads what the render processes sent.
#ifndef CEFSIM_BROWSER_BROWSER_PROCESS_H_
#define CEFSIM_BROWSER_BROWSER_PROCESS_H_

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "cefsim/browser/io_thread.h"
#include "cefsim/browser/renderer_process.h"
#include "include/cef_app.h"
#include "include/cef_task.h"

namespace cefsim {
namespace browser {

class BrowserImpl;

class BrowserProcess {
 public:
  BrowserProcess(CefRefPtr<CefApp> app, const CefSettings& settings);
  BrowserProcess(const BrowserProcess&) = delete;
  BrowserProcess& operator=(const BrowserProcess&) = delete;
  ~BrowserProcess();

  // The one between CefInitialize and CefShutdown, else null.
  static BrowserProcess* Get();
  static void Set(std::unique_ptr<BrowserProcess> process);

  // From any thread; a delayed task runs at the first pass after |delay|.
  void PostTask(CefRefPtr<CefTask> task,
                std::chrono::milliseconds delay = std::chrono::milliseconds(0));
  // Runs what is ready and returns without blocking, as CefDoMessageLoopWork
  // runs RunLoop::RunUntilIdle: the tasks that are due, what the renderers
  // sent, and the tasks those posted, until nothing more is ready.
  void RunUntilIdle();
  // Sleeps until a renderer's channel is ready, a task is posted, the next
  // delayed task is due, the loop is asked to quit, or |until|.
  void WaitForWork(std::chrono::steady_clock::time_point until =
                       std::chrono::steady_clock::time_point::max());

  // A render process started as CEF starts one: the subprocess with
  // --type=renderer, the switches the settings imply and what
  // OnBeforeChildProcessLaunch added. Null, logged, when it did not start.
  std::unique_ptr<RendererProcess> LaunchRenderer(
      RendererProcess::Delegate* delegate);
  // Takes a closed browser's renderer and ends it.
  void Retire(std::unique_ptr<RendererProcess> renderer);

  void AddBrowser(CefRefPtr<BrowserImpl> browser);
  void RemoveBrowser(BrowserImpl* browser);
  // Ends every render process, waiting for each.
  void EndRenderers();

  CefRefPtr<CefApp> app() const { return app_; }
  IoThread* io_thread() { return &io_thread_; }
  // CefQuitMessageLoop may come from any thread.
  bool quit_requested() const { return quit_requested_; }
  void set_quit_requested(bool quit);

 private:
  const CefRefPtr<CefApp> app_;
  const std::string subprocess_path_;
  const int uncaught_exception_stack_size_;
  // Runs the tasks that are due.
  void RunTasks();
  // Handles what the renderers sent, without waiting.
  void ReceiveReady();
  // Wakes a WaitForWork on any thread.
  void Wake();

  std::mutex tasks_mutex_;
  // A pipe that posts write to, so the loop sleeps on its channels and its
  // tasks at once; one byte at a time is enough.
  int wake_read_ = -1;
  int wake_write_ = -1;
  std::atomic<bool> wake_pending_{false};
  std::deque<CefRefPtr<CefTask>> tasks_;
  std::vector<
      std::pair<std::chrono::steady_clock::time_point, CefRefPtr<CefTask>>>
      delayed_;
  std::vector<CefRefPtr<BrowserImpl>> browsers_;
  std::vector<std::unique_ptr<RendererProcess>> retiring_;
  std::atomic<bool> quit_requested_{false};
  IoThread io_thread_;
};

// A CefTask that runs |function|.
CefRefPtr<CefTask> MakeTask(std::function<void()> function);

// Posts |function| to the UI thread; false, and dropped, when there is no
// browser process.
bool PostUiTask(std::function<void()> function);

}  // namespace browser
}  // namespace cefsim

#endif  // CEFSIM_BROWSER_BROWSER_PROCESS_H_
