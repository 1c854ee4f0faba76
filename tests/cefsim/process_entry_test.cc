// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "cefsim/test_api/extensions.h"
#include "cefsim/test_api/libcef_api_hash.h"
#include "include/cef_app.h"
#include "tests/cefsim/test_app.h"

namespace {

using cefsim_test::CefsimTest;
using cefsim_test::TestApp;

// Runs CefExecuteProcess inside the test's own process with made-up command lines, and checks the
// exit code, the calls the application received and what is left afterwards. The tests go through
// Execute, which turns a list of strings into CefMainArgs, and pass a TestApp that records
// callback names in calls and runs the hooks a test sets on it. The global command line, the
// registered extensions and the API hash outlive a single call, so tests check that they are gone
// or set them again. A final HasOneRef shows that the call kept no reference to the application.
int Execute(const std::vector<std::string>& args, CefRefPtr<CefApp> app) {
  // argv needs writable char pointers, which the const args can't give. The pointers lead into
  // these strings, so storage must not change between the loop and the return.
  std::vector<std::string> storage = args;
  std::vector<char*> argv;
  for (std::string& arg : storage)
    argv.push_back(arg.data());
  // Ends argv with a null as main's is, but is not counted: {"p"} gives argc 1 and two entries.
  argv.push_back(nullptr);
  return CefExecuteProcess(
      CefMainArgs(static_cast<int>(storage.size()), argv.data()), app, nullptr);
}

using CefExecuteProcessTest = CefsimTest;

TEST_F(CefExecuteProcessTest, WithoutTypeReturnsMinusOneAndCallsNothing) {
  CefRefPtr<TestApp> app = new TestApp();
  EXPECT_EQ(-1, Execute({"bramble_subprocess"}, app));
  // An exit code switch has no effect without --type, and a bare --renderer does not count as one:
  // the result is -1, not 3.
  EXPECT_EQ(
      -1, Execute({"bramble_subprocess", "--cefsim-exit-code=3", "--renderer"},
                  app));
  EXPECT_TRUE(app->calls.empty());
  EXPECT_TRUE(app->HasOneRef());
}

struct ExitCodeCase {
  // Also becomes the last part of the test's name, so it must be unique and hold only letters,
  // digits and underscores.
  const char* name;
  std::vector<std::string> args;
  int exit_code;
};

// Names the case in test listings.
void PrintTo(const ExitCodeCase& c, std::ostream* os) {
  *os << c.name;
}

class ExitCodeTest : public CefsimTest,
                     public testing::WithParamInterface<ExitCodeCase> {};

TEST_P(ExitCodeTest, ReturnsTheExitCodeSwitch) {
  CefRefPtr<TestApp> app = new TestApp();
  EXPECT_EQ(GetParam().exit_code, Execute(GetParam().args, app));
  EXPECT_EQ(1, app->CallCount("OnBeforeCommandLineProcessing"));
  EXPECT_TRUE(app->HasOneRef());
}

// The switch counts only if its whole value fits an int: 2147483647 is returned, while 2147483648,
// one more, gives 0, as do 7x and a missing switch. The smallest int is written as -2147483647 - 1
// because 2147483648 itself is no int literal. The renderer row needs --no-zygote, or the one
// expected OnBeforeCommandLineProcessing would not come on Linux.
INSTANTIATE_TEST_SUITE_P(
    Table,
    ExitCodeTest,
    testing::Values(
        ExitCodeCase{"default_zero", {"p", "--type=gpu-process"}, 0},
        ExitCodeCase{"positive",
                     {"p", "--type=utility", "--cefsim-exit-code=7"},
                     7},
        ExitCodeCase{
            "negative",
            {"p", "--type=renderer", "--no-zygote", "--cefsim-exit-code=-5"},
            -5},
        ExitCodeCase{"int_max",
                     {"p", "--type=x", "--cefsim-exit-code=2147483647"},
                     2147483647},
        ExitCodeCase{"int_min",
                     {"p", "--type=x", "--cefsim-exit-code=-2147483648"},
                     -2147483647 - 1},
        ExitCodeCase{"out_of_range",
                     {"p", "--type=x", "--cefsim-exit-code=2147483648"},
                     0},
        ExitCodeCase{"not_a_number",
                     {"p", "--type=x", "--cefsim-exit-code=7x"},
                     0}),
    [](const testing::TestParamInfo<ExitCodeCase>& info) {
      return std::string(info.param.name);
    });

TEST_F(CefExecuteProcessTest, WritesTheCommandLineAsTheApplicationLeftIt) {
  const std::string path = testing::TempDir() + "cefsim_command_line.txt";
  // Removes what an earlier run may have left, so the text read below can only come from this one.
  std::remove(path.c_str());
  CefRefPtr<TestApp> app = new TestApp();
  std::string seen_type;
  bool global_matches = false;
  app->on_command_line = [&](const CefString& type,
                             CefRefPtr<CefCommandLine> command_line) {
    seen_type = type.ToString();
    global_matches =
        CefCommandLine::GetGlobalCommandLine().get() == command_line.get();
    // Added twice because the written file must list both: repeated switches are not merged.
    command_line->AppendSwitch("allow-file-access-from-files");
    command_line->AppendSwitch("allow-file-access-from-files");
  };
  EXPECT_EQ(0, Execute({"prog", "--type=gpu-process", "\xC3\xA9",
                        "--cefsim-command-line-out=" + path},
                       app));
  // The hook holds references to this test's locals, so it is dropped once the call is over.
  app->on_command_line = nullptr;
  EXPECT_EQ("gpu-process", seen_type);
  EXPECT_TRUE(global_matches);
  std::ifstream file(path, std::ios::binary);
  std::stringstream contents;
  contents << file.rdbuf();
  // Switches come before plain arguments, whatever order they were given in: \xC3\xA9 was passed
  // before --cefsim-command-line-out but is written last, after the appended switches too.
  EXPECT_EQ("prog\n--type=gpu-process\n--cefsim-command-line-out=" + path +
                "\n--allow-file-access-from-files\n"
                "--allow-file-access-from-files\n\xC3\xA9\n",
            contents.str());
  std::remove(path.c_str());
  EXPECT_EQ(nullptr, CefCommandLine::GetGlobalCommandLine());
}

TEST_F(CefExecuteProcessTest, RendererInitializesWebKitAndOtherTypesDoNot) {
  CefRefPtr<TestApp> app = new TestApp();
  app->on_webkit_initialized = [] {
    CefRegisterExtension("ext", "var x = 1;", nullptr);
  };
  EXPECT_EQ(0, Execute({"p", "--type=renderer", "--no-zygote"}, app));
  EXPECT_EQ((std::vector<std::string>{"OnBeforeCommandLineProcessing",
                                      "GetRenderProcessHandler",
                                      "OnWebKitInitialized"}),
            app->calls);
  // The render process is over: its extensions with it.
  EXPECT_TRUE(cefsim::RegisteredExtensions().empty());

  // The same application is used again, so without this the next comparison would still see the
  // renderer's three calls.
  app->calls.clear();
  EXPECT_EQ(0, Execute({"p", "--type=utility"}, app));
  EXPECT_EQ(std::vector<std::string>{"OnBeforeCommandLineProcessing"},
            app->calls);
  app->on_webkit_initialized = nullptr;
  EXPECT_TRUE(app->HasOneRef());
}

// Which processes show the application their command line, as CEF 108
// runs them: CefMainRunner::RunAsHelperProcess (libcef/browser/
// main_runner.cc) runs the crashpad handler before any delegate; every
// other type reaches AlloyMainDelegate::BasicStartupComplete
// (libcef/common/alloy/alloy_main_delegate.cc), which on Linux the zygote
// runs and the renderers it forks do not (one started on its own has
// --no-zygote). The render process runs in both renderer cases.
TEST_F(CefExecuteProcessTest, OnBeforeCommandLineProcessingPerProcessType) {
  struct Case {
    std::vector<std::string> args;
    bool windows;  // What CEF does on Windows,
    bool linux;    // and on Linux.
  };
  // Only the renderer without --no-zygote differs between the platforms. Each row keeps its --type
  // switch at args[1], which the checks below rely on.
  const Case kCases[] = {
      {{"p", "--type=crashpad-handler"}, false, false},
      {{"p", "--type=renderer"}, true, false},
      {{"p", "--type=renderer", "--no-zygote"}, true, true},
      {{"p", "--type=zygote"}, true, true},
      {{"p", "--type=gpu-process"}, true, true},
      {{"p", "--type=utility", "--utility-sub-type=x"}, true, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.args[1]);
    CefRefPtr<TestApp> app = new TestApp();
    std::string seen_type;
    app->on_command_line = [&](const CefString& type,
                               CefRefPtr<CefCommandLine>) {
      seen_type = type.ToString();
    };
    EXPECT_EQ(0, Execute(c.args, app));
    app->on_command_line = nullptr;
#if defined(_WIN32)
    const bool expected = c.windows;
#else
    const bool expected = c.linux;
#endif
    EXPECT_EQ(expected ? 1 : 0,
              app->CallCount("OnBeforeCommandLineProcessing"));
    // Skips the seven characters of "--type=", so "--type=zygote" leaves "zygote".
    if (expected)
      EXPECT_EQ(c.args[1].substr(7), seen_type);
    const bool renderer = c.args[1] == "--type=renderer";
    EXPECT_EQ(renderer ? 1 : 0, app->CallCount("OnWebKitInitialized"));
    EXPECT_TRUE(app->HasOneRef());
  }
}

// libcef_dll/wrapper/libcef_dll_wrapper.cc, CefExecuteProcess: when
// cef_api_hash(0) differs from the headers' CEF_API_HASH_PLATFORM the
// wrapper returns 0 before it calls into libcef or the application.
TEST_F(CefExecuteProcessTest, ApiHashMismatchReturnsZeroAndCallsNothing) {
  CefRefPtr<TestApp> app = new TestApp();
  cefsim::SetLibcefApiHash("0000000000000000000000000000000000000000");
  // Both results are stored and checked later, so that the hash is set again before any
  // expectation runs.
  const int no_type = Execute({"p"}, app);
  // Asks for exit code 7, so a result of 0 shows that the switch was never acted on.
  const int renderer = Execute(
      {"p", "--type=renderer", "--no-zygote", "--cefsim-exit-code=7"}, app);
  cefsim::SetLibcefApiHash("");
  EXPECT_EQ(0, no_type);
  EXPECT_EQ(0, renderer);
  EXPECT_TRUE(app->calls.empty());
  // The same switch now gives 7, so the zeros above came from the hash.
  EXPECT_EQ(7,
            Execute({"p", "--type=gpu-process", "--cefsim-exit-code=7"}, app));
  EXPECT_TRUE(app->HasOneRef());
}

}  // namespace
