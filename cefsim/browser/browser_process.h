// The stand-in's browser process between CefInitialize and CefShutdown: the
// application, the settings it reads, the UI thread's tasks, the browsers
// and the render processes that are ending. The loop of CefRunMessageLoop
// runs the tasks and reads what the render processes sent.
#ifndef CEFSIM_BROWSER_BROWSER_PROCESS_H_
#define CEFSIM_BROWSER_BROWSER_PROCESS_H_

#include <atomic>
#include <chrono>
#include <condition_variable>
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

  // From any thread; a delayed task runs at the first round after |delay|.
  void PostTask(CefRefPtr<CefTask> task,
                std::chrono::milliseconds delay = std::chrono::milliseconds(0));
  // One round: the tasks posted so far, then what each renderer sent within
  // |wait| (1 ms when the tasks posted more). False when no renderer was
  // there to wait on, so the round returned at once.
  bool DoWork(std::chrono::milliseconds wait);
  // Sleeps until a task is posted, the next delayed task is due, the loop is
  // asked to quit or |wait| passed.
  void WaitForTask(std::chrono::milliseconds wait);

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
  std::mutex tasks_mutex_;
  std::condition_variable task_posted_;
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
