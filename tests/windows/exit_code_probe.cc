// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Runs a command line as a child process and prints the child's exit code as
// a signed 32-bit number. Wine hands only the low 8 bits of an exit code to
// the POSIX shell, so the checks read the full code through this probe.
//
// Usage: exit_code_probe.exe <program> [arguments...]
// The rest of this probe's own command line, after its program name, becomes
// the child's command line unchanged.

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// Skips the first token of a Windows command line the way the C runtime
// splits argv[0]: a quoted run, or everything up to the first blank.
const wchar_t* SkipProgramName(const wchar_t* command_line) {
  const wchar_t* cursor = command_line;
  if (*cursor == L'"') {
    ++cursor;
    while (*cursor && *cursor != L'"')
      ++cursor;
    if (*cursor == L'"')
      ++cursor;
  } else {
    while (*cursor && *cursor != L' ' && *cursor != L'\t')
      ++cursor;
  }
  while (*cursor == L' ' || *cursor == L'\t')
    ++cursor;
  return cursor;
}

}  // namespace

int wmain() {
  std::wstring child_command_line = SkipProgramName(GetCommandLineW());
  if (child_command_line.empty()) {
    std::fprintf(stderr, "usage: exit_code_probe.exe <program> [args...]\n");
    return 2;
  }

  STARTUPINFOW startup_info = {};
  startup_info.cb = sizeof(startup_info);
  PROCESS_INFORMATION process_info = {};
  // CreateProcessW may write into the command line buffer.
  if (!CreateProcessW(nullptr, &child_command_line[0], nullptr, nullptr, FALSE,
                      0, nullptr, nullptr, &startup_info, &process_info)) {
    std::fprintf(stderr, "CreateProcessW failed: error %lu\n", GetLastError());
    return 3;
  }
  CloseHandle(process_info.hThread);

  DWORD exit_code = 0;
  if (WaitForSingleObject(process_info.hProcess, INFINITE) != WAIT_OBJECT_0 ||
      !GetExitCodeProcess(process_info.hProcess, &exit_code)) {
    std::fprintf(stderr, "waiting for the child failed: error %lu\n",
                 GetLastError());
    CloseHandle(process_info.hProcess);
    return 4;
  }
  CloseHandle(process_info.hProcess);

  std::printf("%d\n", static_cast<int>(exit_code));
  return 0;
}
