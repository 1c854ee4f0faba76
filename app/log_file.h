// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The file "cef.log" that every process started from this executable holds.
#ifndef APP_LOG_FILE_H_
#define APP_LOG_FILE_H_

#include <cstdio>

// "cef.log" in the current directory, created or emptied at start and held
// open, unwritten, until the process ends. Null until opened, or when the
// open failed.
extern FILE* g_logFile;

// Opens "cef.log" unless it is open already.
void OpenLogFile();

#endif  // APP_LOG_FILE_H_
