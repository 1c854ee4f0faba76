// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// CefPostTask's way to the browser process's UI thread. The browser side
// sets it; a render process, which has no UI thread, leaves it unset, so
// that CefPostTask(TID_UI) is false there as in CEF.
#ifndef CEFSIM_COMMON_UI_TASK_POSTER_H_
#define CEFSIM_COMMON_UI_TASK_POSTER_H_

#include <cstdint>

#include "include/cef_task.h"

namespace cefsim {
namespace internal {

// Posts to the UI thread's queue from any thread; false when there is none.
using UiTaskPoster = bool (*)(CefRefPtr<CefTask> task, int64_t delay_ms);

void SetUiTaskPoster(UiTaskPoster poster);

}  // namespace internal
}  // namespace cefsim

#endif  // CEFSIM_COMMON_UI_TASK_POSTER_H_
