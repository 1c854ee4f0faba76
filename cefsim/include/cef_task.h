// CEF's threads: which one the caller is on, and tasks posted to one.
#ifndef CEF_INCLUDE_CEF_TASK_H_
#define CEF_INCLUDE_CEF_TASK_H_

#include "include/cef_base.h"

typedef cef_thread_id_t CefThreadId;

class CefTask : public virtual CefBaseRefCounted {
 public:
  virtual void Execute() = 0;
};

// True when called on |threadId|. The process's main thread is the UI
// thread (a browser process with CEF's own message loop); the browser
// process's IO thread runs scheme handlers; every other thread is none of
// CEF's.
bool CefCurrentlyOn(CefThreadId threadId);

// Runs |task| on |threadId| soon, from any thread. The stand-in runs TID_UI
// tasks in its message loop (CefRunMessageLoop, CefDoMessageLoopWork) and
// has no other thread to post to: false for those, and before CefInitialize
// or after CefShutdown.
bool CefPostTask(CefThreadId threadId, CefRefPtr<CefTask> task);
bool CefPostDelayedTask(CefThreadId threadId,
                        CefRefPtr<CefTask> task,
                        int64 delay_ms);

#endif  // CEF_INCLUDE_CEF_TASK_H_
