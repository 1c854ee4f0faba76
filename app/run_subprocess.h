// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The platform-independent step of the process entry: the process to CEF.
#ifndef APP_RUN_SUBPROCESS_H_
#define APP_RUN_SUBPROCESS_H_

#include "include/cef_app.h"

// Hands the process to CEF with a new application object and returns CEF's
// exit code unchanged. No shut-down call follows: this is never the browser
// process.
int RunSubprocess(const CefMainArgs& main_args);

#endif  // APP_RUN_SUBPROCESS_H_
