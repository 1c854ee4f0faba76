// The browser process's IO thread, where CEF runs scheme handler factories
// and resource handlers; CefCurrentlyOn(TID_IO) answers from it.
#ifndef CEFSIM_COMMON_IO_THREAD_MARK_H_
#define CEFSIM_COMMON_IO_THREAD_MARK_H_

namespace cefsim {
namespace internal {

// The calling thread is the IO thread until ClearIoThread.
void SetIoThread();
void ClearIoThread();
bool OnIoThread();

}  // namespace internal
}  // namespace cefsim

#endif  // CEFSIM_COMMON_IO_THREAD_MARK_H_
