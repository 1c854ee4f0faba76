// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// CefExecuteProcess. Stand-in switches, read after the application has seen
// the command line:
//   --cefsim-exit-code=<int>          the exit code to return (default 0);
//   --cefsim-command-line-out=<path>  write the final argv there, UTF-8, one
//                                     argument a line;
//   --cefsim-channel-fd=<fd>          (renderer) run as the host drives it
//                                     over that socket; the exit code is then
//                                     the renderer's own.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cefsim/common/command_line_impl.h"
#include "cefsim/common/utf.h"
#include "cefsim/renderer/renderer_main.h"
#include "include/cef_api_hash.h"
#include "include/cef_app.h"

namespace cefsim {
namespace internal {
namespace {

const char kTypeSwitch[] = "type";
const char kRendererType[] = "renderer";
const char kExitCodeSwitch[] = "cefsim-exit-code";
const char kCommandLineOutSwitch[] = "cefsim-command-line-out";
const char kCrashpadHandlerType[] = "crashpad-handler";
const char kNoZygoteSwitch[] = "no-zygote";

// Whether CEF shows the application this process's command line. The
// crashpad handler runs before any delegate exists (CefMainRunner::
// RunAsHelperProcess in libcef/browser/main_runner.cc). Elsewhere the call
// is in AlloyMainDelegate::BasicStartupComplete (libcef/common/alloy/
// alloy_main_delegate.cc), which on Linux runs in the zygote and not again
// in the renderers it forks: a renderer that was started on its own, not
// forked, has --no-zygote.
bool ShowsTheApplicationTheCommandLine(const CefString& process_type,
                                       CommandLineImpl* command_line) {
  if (process_type == FromUtf8(kCrashpadHandlerType))
    return false;
#if defined(__linux__)
  if (process_type == FromUtf8(kRendererType) &&
      !command_line->HasSwitch(FromUtf8(kNoZygoteSwitch))) {
    return false;
  }
#else
  (void)command_line;
#endif
  return true;
}

CefRefPtr<CommandLineImpl> ProcessCommandLine(const CefMainArgs& args) {
  CefRefPtr<CommandLineImpl> command_line = new CommandLineImpl();
#if defined(_WIN32)
  (void)args;
  command_line->InitFromString(CefString(GetCommandLineW()));
#else
  command_line->InitFromArgv(args.argc, args.argv);
#endif
  return command_line;
}

int ExitCode(CommandLineImpl* command_line) {
  std::string text =
      ToUtf8(command_line->GetSwitchValue(FromUtf8(kExitCodeSwitch)));
  if (text.empty())
    return 0;
  errno = 0;
  char* end = nullptr;
  long long value = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || value < INT32_MIN || value > INT32_MAX)
    return 0;
  return static_cast<int>(value);
}

void WriteCommandLine(CommandLineImpl* command_line, const CefString& path) {
#if defined(_WIN32)
  FILE* file = _wfopen(path.ToWString().c_str(), L"wb");
#else
  FILE* file = std::fopen(ToUtf8(path).c_str(), "wb");
#endif
  if (!file)
    return;
  std::vector<CefString> argv;
  command_line->GetArgv(argv);
  for (const CefString& arg : argv) {
    std::string line = ToUtf8(arg) + "\n";
    std::fwrite(line.data(), 1, line.size(), file);
  }
  std::fclose(file);
}

}  // namespace
}  // namespace internal
}  // namespace cefsim

int CefExecuteProcess(const CefMainArgs& args,
                      CefRefPtr<CefApp> application,
                      void* /*windows_sandbox_info*/) {
  using namespace cefsim::internal;
  // The wrapper's check (libcef_dll/wrapper/libcef_dll_wrapper.cc): a libcef
  // of another API returns 0 before anything runs.
  if (std::strcmp(cef_api_hash(0), CEF_API_HASH_PLATFORM) != 0)
    return 0;
  CefRefPtr<CommandLineImpl> command_line = ProcessCommandLine(args);
  const CefString process_type =
      command_line->GetSwitchValue(FromUtf8(kTypeSwitch));
  if (process_type.empty())
    return -1;  // The browser process: nothing to run here.

  SetGlobalCommandLine(command_line);
  if (application &&
      ShowsTheApplicationTheCommandLine(process_type, command_line.get())) {
    application->OnBeforeCommandLineProcessing(process_type, command_line);
  }
  command_line->set_read_only(true);

  const CefString out_switch = FromUtf8(kCommandLineOutSwitch);
  if (command_line->HasSwitch(out_switch))
    WriteCommandLine(command_line.get(),
                     command_line->GetSwitchValue(out_switch));

  int exit_code = ExitCode(command_line.get());
  if (process_type == FromUtf8(kRendererType) && application)
    exit_code = RunRenderProcess(application, command_line, exit_code);

  SetGlobalCommandLine(nullptr);
  application = nullptr;
  return exit_code;
}
