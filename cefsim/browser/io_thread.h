// The browser process's IO thread: scheme handler factories and resource
// handlers run there, as CEF runs them, and their callbacks, called from
// any thread, come back to it.
#ifndef CEFSIM_BROWSER_IO_THREAD_H_
#define CEFSIM_BROWSER_IO_THREAD_H_

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace cefsim {
namespace browser {

class IoThread {
 public:
  IoThread();
  IoThread(const IoThread&) = delete;
  IoThread& operator=(const IoThread&) = delete;
  // Runs the tasks posted so far, then ends the thread.
  ~IoThread();

  // From any thread, the IO thread's own too.
  void Post(std::function<void()> task);

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<std::function<void()>> tasks_;
  bool ending_ = false;
  std::thread thread_;
};

}  // namespace browser
}  // namespace cefsim

#endif  // CEFSIM_BROWSER_IO_THREAD_H_
