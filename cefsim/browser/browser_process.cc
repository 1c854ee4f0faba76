/*
 * Keeps one BrowserProcess behind the global CEF functions and drives it in rounds. Tasks posted
 * from any thread land in queues guarded by a mutex; DoWork moves them out, runs them on the
 * calling thread, then reads the open browsers' renderers and those in retirement. A renderer
 * starts in LaunchRenderer and comes back through Retire, where later rounds drop it once it has
 * finished. CefInitialize has to succeed first: without the process, posting returns false and the
 * loop functions do nothing.
 */
#include "cefsim/browser/browser_process.h"

#include <algorithm>
#include <utility>

#include "cefsim/browser/browser_impl.h"
#include "cefsim/browser/scheme_handler_registry.h"
#include "cefsim/common/command_line_impl.h"
#include "include/base/cef_logging.h"

namespace cefsim {
namespace browser {
namespace {

// The holder is allocated once and not deleted, so no static destructor ends the process object at
// exit; it goes when Set replaces it.
std::unique_ptr<BrowserProcess>& Current() {
  static std::unique_ptr<BrowserProcess>* process =
      new std::unique_ptr<BrowserProcess>();
  return *process;
}

class FunctionTask : public CefTask {
 public:
  explicit FunctionTask(std::function<void()> function)
      : function_(std::move(function)) {}
  void Execute() override { function_(); }

 private:
  std::function<void()> function_;
  IMPLEMENT_REFCOUNTING(FunctionTask);
};

// How long CefShutdown waits for the render processes to end; Chromium
// terminates its children at shutdown instead of waiting on a busy one.
constexpr auto kShutdownLimit = std::chrono::seconds(1);

}  // namespace

BrowserProcess::BrowserProcess(CefRefPtr<CefApp> app,
                               const CefSettings& settings)
    : app_(app),
      subprocess_path_(CefString(&settings.browser_subprocess_path).ToString()),
      uncaught_exception_stack_size_(settings.uncaught_exception_stack_size) {}

BrowserProcess::~BrowserProcess() {
  // The global request context's factories go with it.
  ClearSchemeHandlerFactories();
}

BrowserProcess* BrowserProcess::Get() {
  return Current().get();
}

void BrowserProcess::Set(std::unique_ptr<BrowserProcess> process) {
  // The move stores the new pointer before it destroys the old object, so during ~BrowserProcess
  // after Set(nullptr), Get already returns null and late posts are refused.
  Current() = std::move(process);
}

void BrowserProcess::PostTask(CefRefPtr<CefTask> task,
                              std::chrono::milliseconds delay) {
  {
    std::lock_guard<std::mutex> lock(tasks_mutex_);
    // A zero or negative delay goes to the plain queue. Otherwise the due time counts from this
    // call, not from the round that first sees the task.
    if (delay.count() > 0)
      delayed_.push_back({std::chrono::steady_clock::now() + delay, task});
    else
      tasks_.push_back(task);
  }
  task_posted_.notify_one();
}

void BrowserProcess::set_quit_requested(bool quit) {
  {
    // Under the lock, so a WaitForTask between its check and its sleep
    // cannot miss it.
    std::lock_guard<std::mutex> lock(tasks_mutex_);
    quit_requested_ = quit;
  }
  task_posted_.notify_one();
}

void BrowserProcess::WaitForTask(std::chrono::milliseconds wait) {
  std::unique_lock<std::mutex> lock(tasks_mutex_);
  auto until = std::chrono::steady_clock::now() + wait;
  // The earliest due time shortens the sleep: with a |wait| of 4 ms and a task due in 2 ms, it
  // ends after 2. An overdue task makes it end at once.
  for (const auto& delayed : delayed_)
    until = std::min(until, delayed.first);
  task_posted_.wait_until(
      lock, until, [this] { return !tasks_.empty() || quit_requested_; });
}

bool BrowserProcess::DoWork(std::chrono::milliseconds wait) {
  // Tasks run from this local batch with the mutex free, so they can post more. What they post
  // stays in |tasks_| for the next round, and a task that reposts itself cannot keep the renderers
  // from being read.
  std::deque<CefRefPtr<CefTask>> batch;
  {
    std::lock_guard<std::mutex> lock(tasks_mutex_);
    // Delayed tasks that are due go after those posted before this round.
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
  {
    // What the batch posted runs soon: the renderers get a short wait.
    std::lock_guard<std::mutex> lock(tasks_mutex_);
    if (!tasks_.empty())
      wait = std::min(wait, std::chrono::milliseconds(1));
  }
  bool waited = false;
  // Handlers may add and close browsers meanwhile.
  const std::vector<CefRefPtr<BrowserImpl>> browsers = browsers_;
  // The copied references keep a browser alive through the loop even if a handler removes it, and
  // IsValid passes over one closed earlier in the round.
  for (const CefRefPtr<BrowserImpl>& browser : browsers) {
    if (browser->IsValid())
      waited |= browser->Receive(wait);
  }
  // Nothing called in this loop may reach Retire, whose push_back could invalidate |it|.
  for (auto it = retiring_.begin(); it != retiring_.end();) {
    // Asked before Receive, so it reflects the state the read started from.
    waited |= (*it)->listening();
    (*it)->Receive(wait);
    it = (*it)->Finished() ? retiring_.erase(it) : it + 1;
  }
  return waited;
}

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
      // The handler gets the command line last, with the switches above already on it, so it can
      // see them and its additions still reach Start.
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

void BrowserProcess::Retire(std::unique_ptr<RendererProcess> renderer) {
  // The delegate is cleared first because the browser behind it may be destroyed while this
  // renderer is still ending.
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

void BrowserProcess::EndRenderers() {
  // A copy, since closing a browser may change |browsers_|.
  const std::vector<CefRefPtr<BrowserImpl>> browsers = browsers_;
  for (const CefRefPtr<BrowserImpl>& browser : browsers) {
    LOG(WARNING) << "browser " << browser->GetIdentifier()
                 << " is still open at CefShutdown";
    browser->Close();
  }
  // One deadline of a second shared by all the renderers, started after the browsers are closed.
  // The rounds below also run posted tasks.
  const auto deadline = std::chrono::steady_clock::now() + kShutdownLimit;
  while (!retiring_.empty() && std::chrono::steady_clock::now() < deadline)
    DoWork(std::chrono::milliseconds(5));
  for (const std::unique_ptr<RendererProcess>& renderer : retiring_) {
    renderer->Kill(
        "it did not end in the " +
        std::to_string(std::chrono::milliseconds(kShutdownLimit).count()) +
        " ms CefShutdown waits");
  }
  retiring_.clear();
}

CefRefPtr<CefTask> MakeTask(std::function<void()> function) {
  return new FunctionTask(std::move(function));
}

bool PostUiTask(std::function<void()> function) {
  return CefPostTask(TID_UI, MakeTask(std::move(function)));
}

}  // namespace browser
}  // namespace cefsim

using cefsim::browser::BrowserProcess;

bool CefInitialize(const CefMainArgs& args,
                   const CefSettings& settings,
                   CefRefPtr<CefApp> application,
                   void* /*windows_sandbox_info*/) {
  // Each check returns before any global state is set, so a refused call leaves nothing to undo
  // and can be repeated with other settings.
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
  // Locked only after the application had its chance to edit the switches.
  command_line->set_read_only(true);
  cefsim::internal::SetGlobalCommandLine(command_line);
  // Set before OnContextInitialized, so the handler can already post tasks and find the process
  // through Get.
  BrowserProcess::Set(std::make_unique<BrowserProcess>(application, settings));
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
  // The process must still be current here, as the rounds run tasks that may look it up. Tasks
  // still queued after this are dropped unrun by Set(nullptr).
  process->EndRenderers();
  BrowserProcess::Set(nullptr);
  cefsim::internal::SetGlobalCommandLine(nullptr);
}

void CefDoMessageLoopWork() {
  if (BrowserProcess* process = BrowserProcess::Get())
    process->DoWork(std::chrono::milliseconds(1));
}

void CefRunMessageLoop() {
  BrowserProcess* process = BrowserProcess::Get();
  if (!process)
    return;
  constexpr std::chrono::milliseconds kRound(4);
  // A quit requested before the loop starts ends it without a round.
  while (!process->quit_requested()) {
    // Without a renderer to read from, the round returned at once.
    if (!process->DoWork(kRound) && !process->quit_requested())
      process->WaitForTask(kRound);
  }
  // Cleared on the way out, or the next CefRunMessageLoop would return immediately.
  process->set_quit_requested(false);
}

void CefQuitMessageLoop() {
  if (BrowserProcess* process = BrowserProcess::Get())
    process->set_quit_requested(true);
}

bool CefPostTask(CefThreadId threadId, CefRefPtr<CefTask> task) {
  BrowserProcess* process = BrowserProcess::Get();
  // Only the UI thread has a queue here; for another thread id the task is refused and not kept.
  if (threadId != TID_UI || !process || !task)
    return false;
  process->PostTask(task);
  return true;
}

bool CefPostDelayedTask(CefThreadId threadId,
                        CefRefPtr<CefTask> task,
                        int64 delay_ms) {
  BrowserProcess* process = BrowserProcess::Get();
  if (threadId != TID_UI || !process || !task)
    return false;
  process->PostTask(task, std::chrono::milliseconds(delay_ms));
  return true;
}
