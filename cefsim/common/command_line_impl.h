// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// CefCommandLine in Chromium's syntax.
#ifndef CEFSIM_COMMON_COMMAND_LINE_IMPL_H_
#define CEFSIM_COMMON_COMMAND_LINE_IMPL_H_

#include <vector>

#include "cefsim/common/ref_counted.h"
#include "include/cef_command_line.h"

namespace cefsim {
namespace internal {

class CommandLineImpl : public CefCommandLine, public LiveObject {
 public:
  CommandLineImpl();

  bool IsValid() override;
  bool IsReadOnly() override;
  CefRefPtr<CefCommandLine> Copy() override;
  void InitFromArgv(int argc, const char* const* argv) override;
  void InitFromString(const CefString& command_line) override;
  void Reset() override;
  void GetArgv(std::vector<CefString>& argv) override;
  CefString GetCommandLineString() override;
  CefString GetProgram() override;
  void SetProgram(const CefString& program) override;
  bool HasSwitches() override;
  bool HasSwitch(const CefString& name) override;
  CefString GetSwitchValue(const CefString& name) override;
  void GetSwitches(SwitchMap& switches) override;
  void AppendSwitch(const CefString& name) override;
  void AppendSwitchWithValue(const CefString& name,
                             const CefString& value) override;
  bool HasArguments() override;
  void GetArguments(ArgumentList& arguments) override;
  void AppendArgument(const CefString& argument) override;
  void PrependWrapper(const CefString& wrapper) override;

  // The global command line turns read-only once the application has seen it.
  void set_read_only(bool read_only) { read_only_ = read_only; }

  // Program, switches, then arguments, each as a UTF-16 string.
  void InitFromArguments(const std::vector<CefString::string_type>& arguments);

 private:
  ~CommandLineImpl() override = default;

  using String = CefString::string_type;

  void AppendSwitchesAndArguments(const std::vector<String>& arguments,
                                  size_t first);
  void AppendSwitchNative(const String& switch_with_prefix,
                          const String& value);
  std::vector<String> Arguments() const;

  std::vector<String> argv_;
  size_t begin_args_;
  std::map<String, String> switches_;
  bool read_only_ = false;

  CEFSIM_IMPLEMENT_REFCOUNTING(CommandLineImpl);
};

// Splits a command line by the rules of Windows' CommandLineToArgvW.
std::vector<CefString::string_type> SplitWindowsCommandLine(
    const CefString::string_type& command_line);

// Set while CefExecuteProcess runs; GetGlobalCommandLine() returns it.
void SetGlobalCommandLine(CefRefPtr<CommandLineImpl> command_line);

}  // namespace internal
}  // namespace cefsim

#endif  // CEFSIM_COMMON_COMMAND_LINE_IMPL_H_
