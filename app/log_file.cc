// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "app/log_file.h"

FILE* g_logFile = nullptr;

void OpenLogFile() {
  if (!g_logFile)
    g_logFile = std::fopen("cef.log", "wt");
}
