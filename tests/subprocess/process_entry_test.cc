// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The process entry in this process: the exit code and the application
// object's lifetime. What the executable does with cef.log is checked where
// it runs as a process of its own (tests/e2e/process_test.cc).
#include "app/run_subprocess.h"

#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cefsim/test_api/counters.h"

namespace {

int RunInProcess(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& arg : args)
    argv.push_back(&arg[0]);
  argv.push_back(nullptr);
  CefMainArgs main_args(static_cast<int>(args.size()), argv.data());
  return RunSubprocess(main_args);
}

TEST(ProcessEntryTest, ReturnsCefExitCodeUnchanged) {
  EXPECT_EQ(RunInProcess({"exe"}), -1) << "no process type: not ours to run";
  for (int code : {0, 3, -7, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(RunInProcess({"exe", "--type=gpu-process",
                            "--cefsim-exit-code=" + std::to_string(code)}),
              code);
  }
  // The application object is gone with the entry's reference; the leak
  // checker of the sanitizer build would see one left behind.
  EXPECT_EQ(cefsim::LiveObjectCount(), 0);
}

}  // namespace
