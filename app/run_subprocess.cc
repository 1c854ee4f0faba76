// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "app/run_subprocess.h"

#include "app/bramble_app.h"

int RunSubprocess(const CefMainArgs& main_args) {
  CefRefPtr<bramble_app> app(new bramble_app());
  const int exit_code = CefExecuteProcess(main_args, app, nullptr);
  // CEF may have kept references of its own; this drops the entry's.
  app = nullptr;
  return exit_code;
}
