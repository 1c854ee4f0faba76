// Which CEF thread the caller is on.
#ifndef CEF_INCLUDE_CEF_TASK_H_
#define CEF_INCLUDE_CEF_TASK_H_

#include "include/cef_base.h"

typedef cef_thread_id_t CefThreadId;

// True when called on |threadId|. The stand-in has no threads of its own:
// the process's main thread is the UI thread (a browser process with CEF's
// own message loop), and every other thread is none of CEF's.
bool CefCurrentlyOn(CefThreadId threadId);

#endif  // CEF_INCLUDE_CEF_TASK_H_
