// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Process entry: CEF starts this executable for every Chromium subprocess and
// runs the whole process inside CefExecuteProcess.
#include "app/log_file.h"
#include "app/run_subprocess.h"
#include "include/cef_app.h"

#if defined(_WIN32)
int APIENTRY wWinMain(HINSTANCE hInstance,
                      HINSTANCE hPrevInstance,
                      LPWSTR lpCmdLine,
                      int nCmdShow) {
  OpenLogFile();
  CefMainArgs main_args(hInstance);
  return RunSubprocess(main_args);
}
#else
int main(int argc, char* argv[]) {
  OpenLogFile();
  CefMainArgs main_args(argc, argv);
  return RunSubprocess(main_args);
}
#endif
