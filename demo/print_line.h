// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The demo's output: one line on standard output, flushed at once so that
// it interleaves with the render processes' standard error as it happened.
#ifndef DEMO_PRINT_LINE_H_
#define DEMO_PRINT_LINE_H_

#include <cstdio>
#include <string>

namespace demo {

inline void PrintLine(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

}  // namespace demo

#endif  // DEMO_PRINT_LINE_H_
