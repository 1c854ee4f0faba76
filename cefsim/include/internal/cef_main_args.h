// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// What the process entry hands to CefExecuteProcess.
#ifndef CEF_INCLUDE_INTERNAL_CEF_MAIN_ARGS_H_
#define CEF_INCLUDE_INTERNAL_CEF_MAIN_ARGS_H_

#if defined(_WIN32)
#include <windows.h>

// On Windows the command line is read from GetCommandLineW().
class CefMainArgs {
 public:
  CefMainArgs() : instance(nullptr) {}
  explicit CefMainArgs(HINSTANCE hInstance) : instance(hInstance) {}

  HINSTANCE instance;
};
#else
class CefMainArgs {
 public:
  CefMainArgs() : argc(0), argv(nullptr) {}
  CefMainArgs(int argc_arg, char** argv_arg) : argc(argc_arg), argv(argv_arg) {}

  int argc;
  char** argv;
};
#endif

#endif  // CEF_INCLUDE_INTERNAL_CEF_MAIN_ARGS_H_
