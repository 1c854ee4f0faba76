// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "cefsim/browser/browser_process.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "cefsim/browser/browser_impl.h"
#include "cefsim/browser/scheme_handler_registry.h"
#include "cefsim/common/command_line_impl.h"
#include "cefsim/common/ui_task_poster.h"
#include "include/base/cef_bind.h"
#include "include/base/cef_logging.h"
#include "include/wrapper/cef_closure_task.h"

namespace cefsim {
namespace browser {
namespace {

// The holder is allocated once and never freed, so no static destructor runs at exit; the process
// object ends only when Set replaces it, as CefShutdown does with null.
std::unique_ptr<BrowserProcess>& Current() {
  static std::unique_ptr<BrowserProcess>* process =
      new std::unique_ptr<BrowserProcess>();
  return *process;
}

// How long CefShutdown waits for the render processes to end; Chromium
// terminates its children at shutdown instead of waiting on a busy one.
constexpr auto kShutdownLimit = std::chrono::seconds(1);

}  // namespace

BrowserProcess::BrowserProcess(CefRefPtr<CefApp> app,
                               const CefSettings& settings)
    : app_(app),
      subprocess_path_(CefString(&settings.browser_subprocess_path).ToString()),
      uncaught_exception_stack_size_(settings.uncaught_exception_stack_size) {
  int fds[2];
  // Close-on-exec keeps both ends out of the render processes started later. Non-blocking is
  // needed twice: Wake must not stall on a full pipe, and WaitForWork drains the pipe by reading
  // until a read fails.
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
    wake_read_ = fds[0];
    wake_write_ = fds[1];
  } else {
    LOG(FATAL) << "the UI thread's wake-up pipe: " << std::strerror(errno);
  }
}

BrowserProcess::~BrowserProcess() {
  // The global request context's factories go with it.
  ClearSchemeHandlerFactories();
  close(wake_read_);
  close(wake_write_);
}

BrowserProcess* BrowserProcess::Get() {
  return Current().get();
}

void BrowserProcess::Set(std::unique_ptr<BrowserProcess> process) {
  Current() = std::move(process);
}

// Callable from any thread. The task is queued before Wake, which the clearing of wake_pending_ in
// WaitForWork relies on: a post that finds the flag still set writes no byte, but its task is
// already there for the next pass.
void BrowserProcess::PostTask(CefRefPtr<CefTask> task,
                              std::chrono::milliseconds delay) {
  {
    std::lock_guard<std::mutex> lock(tasks_mutex_);
    // A zero or negative delay counts as none, and the task joins the ordinary queue.
    if (delay.count() > 0)
      delayed_.push_back({std::chrono::steady_clock::now() + delay, task});
    else
      tasks_.push_back(task);
  }
  Wake();
}

void BrowserProcess::Wake() {
  // Posts made before the loop next drains the pipe share one byte: of three in a row, the first
  // writes and the other two return here.
  if (wake_pending_.exchange(true))
    return;
  const char byte = 0;
  // A full pipe has woken the loop already.
  while (write(wake_write_, &byte, 1) < 0 && errno == EINTR) {
  }
}

void BrowserProcess::set_quit_requested(bool quit) {
  quit_requested_ = quit;
  Wake();
}

// Runs one batch. The tasks are taken under the lock but executed after it is released, since a
// task may call PostTask, which takes the same mutex. What they post waits for the next pass.
void BrowserProcess::RunTasks() {
  std::deque<CefRefPtr<CefTask>> batch;
  {
    std::lock_guard<std::mutex> lock(tasks_mutex_);
    // Delayed tasks that are due go after those posted before this pass.
    const auto now = std::chrono::steady_clock::now();
    for (auto it = delayed_.begin(); it != delayed_.end();) {
      if (it->first <= now) {
        tasks_.push_back(it->second);
        it = delayed_.erase(it);
      } else {
        ++it;
      }
    }
    batch.swap(tasks_);
  }
  for (const CefRefPtr<CefTask>& task : batch)
    task->Execute();
}

void BrowserProcess::ReceiveReady() {
  constexpr std::chrono::milliseconds kNoWait(0);
  // Handlers may add and close browsers meanwhile.
  const std::vector<CefRefPtr<BrowserImpl>> browsers = browsers_;
  for (const CefRefPtr<BrowserImpl>& browser : browsers) {
    // Checked for each browser at its turn, as a handler run for an earlier one may have closed
    // it. The copied list holds a reference, so the object itself is still alive.
    if (browser->IsValid())
      browser->Receive();
  }
  // Retired renderers are still read until they finish; erasing one destroys its RendererProcess.
  for (auto it = retiring_.begin(); it != retiring_.end();) {
    (*it)->Receive(kNoWait);
    it = (*it)->Finished() ? retiring_.erase(it) : it + 1;
  }
}

void BrowserProcess::RunUntilIdle() {
  // Frames that arrive post tasks, which run in the same pass; a renderer
  // or a task that never stops feeding it cannot keep the call from
  // returning.
  constexpr int kMaxPasses = 64;
  // A task that posts itself again runs once a pass, so 64 times here, and is left queued on
  // return. WaitForWork then sees a non-empty queue and doesn't sleep.
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    RunTasks();
    ReceiveReady();
    std::lock_guard<std::mutex> lock(tasks_mutex_);
    if (tasks_.empty())
      return;
  }
}

// Sleeps until the wake pipe or a renderer's channel has something, the earliest delayed task is
// due, or |until| is reached. A post that comes after the check below but before ppoll has written
// to the pipe, so ppoll returns at once.
void BrowserProcess::WaitForWork(std::chrono::steady_clock::time_point until) {
  {
    std::lock_guard<std::mutex> lock(tasks_mutex_);
    if (!tasks_.empty() || quit_requested_)
      return;
    for (const auto& delayed : delayed_)
      until = std::min(until, delayed.first);
  }
  // The wake pipe must stay the first entry, as waits[0] is tested after the poll.
  std::vector<pollfd> waits = {{wake_read_, POLLIN, 0}};
  for (const CefRefPtr<BrowserImpl>& browser : browsers_) {
    if (browser->IsValid())
      browser->AddChannelsTo(&waits);
  }
  for (const std::unique_ptr<RendererProcess>& renderer : retiring_)
    renderer->AddChannelTo(&waits);
  timespec wait;
  const timespec* timeout = nullptr;
  // With max() and no delayed task the timeout stays null, and ppoll sleeps without limit.
  if (until != std::chrono::steady_clock::time_point::max()) {
    // A time already past becomes zero, a plain check, because ppoll rejects a negative timeout.
    const auto left = std::max(std::chrono::steady_clock::duration::zero(),
                               until - std::chrono::steady_clock::now());
    // Split because tv_nsec must stay below one second: 1.25 s left gives tv_sec 1 and tv_nsec
    // 250000000.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
    wait.tv_sec = static_cast<time_t>(seconds.count());
    wait.tv_nsec = static_cast<long>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(left - seconds)
            .count());
    timeout = &wait;
  }
  // The result isn't needed: when a signal interrupts the call, revents keep their initial 0, and
  // the caller's loop comes round again.
  ppoll(waits.data(), waits.size(), timeout, nullptr);
  if (waits[0].revents & POLLIN) {
    char bytes[64];
    while (read(wake_read_, bytes, sizeof(bytes)) > 0) {
    }
    // Cleared after the bytes are read: a post from here on writes again,
    // and one before has its task queued for the pass that follows.
    wake_pending_ = false;
  }
}

// Returns null, after logging, when the process doesn't start. The client's handler gets the
// command line last, with the switches already on it, so it can see and change them.
std::unique_ptr<RendererProcess> BrowserProcess::LaunchRenderer(
    RendererProcess::Delegate* delegate) {
  CefRefPtr<CefCommandLine> command_line = CefCommandLine::CreateCommandLine();
  command_line->SetProgram(subprocess_path_);
  command_line->AppendSwitchWithValue("type", "renderer");
  if (uncaught_exception_stack_size_ > 0) {
    command_line->AppendSwitchWithValue(
        "uncaught-exception-stack-size",
        std::to_string(uncaught_exception_stack_size_));
  }
  if (app_) {
    if (CefRefPtr<CefBrowserProcessHandler> handler =
            app_->GetBrowserProcessHandler()) {
      handler->OnBeforeChildProcessLaunch(command_line);
    }
  }
  auto renderer = std::make_unique<RendererProcess>(delegate);
  if (!renderer->Start(command_line)) {
    LOG(ERROR) << "the render process did not start: " << renderer->Failure();
    return nullptr;
  }
  return renderer;
}

// Takes ownership. The delegate is cleared first, so the browser that gave the renderer up gets no
// more calls from it; ReceiveReady drops the renderer once it has finished.
void BrowserProcess::Retire(std::unique_ptr<RendererProcess> renderer) {
  renderer->set_delegate(nullptr);
  renderer->Quit();
  retiring_.push_back(std::move(renderer));
}

void BrowserProcess::AddBrowser(CefRefPtr<BrowserImpl> browser) {
  browsers_.push_back(browser);
}

void BrowserProcess::RemoveBrowser(BrowserImpl* browser) {
  browsers_.erase(std::remove_if(browsers_.begin(), browsers_.end(),
                                 [browser](const CefRefPtr<BrowserImpl>& b) {
                                   return b.get() == browser;
                                 }),
                  browsers_.end());
}

// The one deadline covers all the renderers together, not each in turn. The loop keeps running
// tasks and reading channels meanwhile, since that is how ReceiveReady notices that a renderer has
// finished.
void BrowserProcess::EndRenderers() {
  const std::vector<CefRefPtr<BrowserImpl>> browsers = browsers_;
  for (const CefRefPtr<BrowserImpl>& browser : browsers) {
    LOG(WARNING) << "browser " << browser->GetIdentifier()
                 << " is still open at CefShutdown";
    browser->Close();
  }
  const auto deadline = std::chrono::steady_clock::now() + kShutdownLimit;
  while (!retiring_.empty() && std::chrono::steady_clock::now() < deadline) {
    RunUntilIdle();
    // Tested again because the pass just run may have retired the last one, and waiting then could
    // use up the rest of the limit for nothing.
    if (!retiring_.empty())
      WaitForWork(deadline);
  }
  for (const std::unique_ptr<RendererProcess>& renderer : retiring_) {
    renderer->Kill(
        "it did not end in the " +
        std::to_string(std::chrono::milliseconds(kShutdownLimit).count()) +
        " ms CefShutdown waits");
  }
  retiring_.clear();
}

CefRefPtr<CefTask> MakeTask(std::function<void()> function) {
  // BindOnce takes a lambda only without captures, so the function is passed as a bound argument.
  return CefCreateClosureTask(base::BindOnce(
      [](std::function<void()> run) { run(); }, std::move(function)));
}

bool PostUiTask(std::function<void()> function) {
  return CefPostTask(TID_UI, MakeTask(std::move(function)));
}

}  // namespace browser
}  // namespace cefsim

using cefsim::browser::BrowserProcess;

namespace {

// CefPostTask(TID_UI) and CefPostDelayedTask(TID_UI), from any thread.
bool PostToUiThread(CefRefPtr<CefTask> task, int64_t delay_ms) {
  // Null before CefInitialize and after CefShutdown; the post is then refused and the task
  // dropped.
  BrowserProcess* process = BrowserProcess::Get();
  if (!process)
    return false;
  process->PostTask(task, std::chrono::milliseconds(delay_ms));
  return true;
}

}  // namespace

bool CefInitialize(const CefMainArgs& args,
                   const CefSettings& settings,
                   CefRefPtr<CefApp> application,
                   void* /*windows_sandbox_info*/) {
  if (BrowserProcess::Get()) {
    LOG(ERROR) << "CefInitialize was called already";
    return false;
  }
  if (settings.multi_threaded_message_loop || settings.external_message_pump) {
    LOG(ERROR) << "the stand-in runs CEF's own message loop only "
                  "(multi_threaded_message_loop and external_message_pump "
                  "false)";
    return false;
  }
  if (settings.browser_subprocess_path.length == 0) {
    // CEF would start this executable itself as each subprocess.
    LOG(ERROR) << "the stand-in needs CefSettings.browser_subprocess_path";
    return false;
  }
  CefRefPtr<cefsim::internal::CommandLineImpl> command_line =
      new cefsim::internal::CommandLineImpl();
#if !defined(_WIN32)
  if (!settings.command_line_args_disabled)
    command_line->InitFromArgv(args.argc, args.argv);
#endif
  if (application)
    application->OnBeforeCommandLineProcessing(CefString(), command_line);
  // The application can change the command line only in the callback above; from here on it is
  // fixed.
  command_line->set_read_only(true);
  cefsim::internal::SetGlobalCommandLine(command_line);
  // The process and the task poster are in place before OnContextInitialized, as the handler may
  // already post tasks or create browsers there.
  BrowserProcess::Set(std::make_unique<BrowserProcess>(application, settings));
  cefsim::internal::SetUiTaskPoster(&PostToUiThread);
  if (application) {
    if (CefRefPtr<CefBrowserProcessHandler> handler =
            application->GetBrowserProcessHandler()) {
      handler->OnContextInitialized();
    }
  }
  return true;
}

void CefShutdown() {
  BrowserProcess* process = BrowserProcess::Get();
  if (!process)
    return;
  // Must come before Set(nullptr): tasks and handlers still run while the renderers end, and they
  // reach the process through Get.
  process->EndRenderers();
  BrowserProcess::Set(nullptr);
  cefsim::internal::SetGlobalCommandLine(nullptr);
}

// cef_app.h: "This function will not block."
void CefDoMessageLoopWork() {
  if (BrowserProcess* process = BrowserProcess::Get())
    process->RunUntilIdle();
}

// Blocks until CefQuitMessageLoop, sleeping between passes until there is
// work.
void CefRunMessageLoop() {
  BrowserProcess* process = BrowserProcess::Get();
  if (!process)
    return;
  while (!process->quit_requested()) {
    process->RunUntilIdle();
    if (!process->quit_requested())
      process->WaitForWork();
  }
  // Reset so that a later CefRunMessageLoop doesn't return at once. A quit requested before the
  // loop starts is kept, and ends that run without a pass.
  process->set_quit_requested(false);
}

void CefQuitMessageLoop() {
  if (BrowserProcess* process = BrowserProcess::Get())
    process->set_quit_requested(true);
}
