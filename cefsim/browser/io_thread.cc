/*
 * Runs posted tasks one at a time, in queue order, on a single thread that the destructor drains
 * and joins.
 */
#include "cefsim/browser/io_thread.h"

#include <utility>

#include "cefsim/common/io_thread_mark.h"

namespace cefsim {
namespace browser {

// thread_ is declared last, so the members Run uses are already constructed.
IoThread::IoThread() : thread_([this] { Run(); }) {}

IoThread::~IoThread() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
  }
  posted_.notify_one();
  thread_.join();
}

void IoThread::Post(std::function<void()> task) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  posted_.notify_one();
}

void IoThread::Run() {
  internal::SetIoThread();
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    posted_.wait(lock, [this] { return ending_ || !tasks_.empty(); });
    // Empty after the wait means ending_ is set; remaining tasks run first.
    if (tasks_.empty())
      break;
    std::function<void()> task = std::move(tasks_.front());
    tasks_.pop_front();
    // Released so that the task itself can call Post, which locks mutex_.
    lock.unlock();
    task();
    lock.lock();
  }
  internal::ClearIoThread();
}

}  // namespace browser
}  // namespace cefsim
