/*
 * Checks what CefExecuteProcess does with a command line: it returns -1 without a process type,
 * and otherwise the exit code a switch asks for, or 0. Tests pass their arguments and a TestApp
 * through Execute, then read the app's recorded calls, a written file or the process-wide state
 * left behind.
 */
#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "cefsim/test/extensions.h"
#include "include/cef_app.h"
#include "test_app.h"

namespace {

using cefsim_test::CefsimTest;
using cefsim_test::TestApp;

// CefMainArgs takes mutable char pointers as main does, so the arguments are copied and argv
// points into that copy, which must stay unchanged until the call returns. The closing null is not
// counted in argc: one argument gives argc 1 and two entries.
int Execute(const std::vector<std::string>& args, CefRefPtr<CefApp> app) {
  std::vector<std::string> storage = args;
  std::vector<char*> argv;
  for (std::string& arg : storage)
    argv.push_back(arg.data());
  argv.push_back(nullptr);
  return CefExecuteProcess(
      CefMainArgs(static_cast<int>(storage.size()), argv.data()), app, nullptr);
}

using ProcessEntryTest = CefsimTest;

TEST_F(ProcessEntryTest, WithoutTypeReturnsMinusOneAndCallsNothing) {
  CefRefPtr<TestApp> app = new TestApp();
  EXPECT_EQ(-1, Execute({"bramble_subprocess"}, app));
  // The exit-code switch has no effect without --type, and a bare --renderer does not count as a
  // type.
  EXPECT_EQ(
      -1, Execute({"bramble_subprocess", "--cefsim-exit-code=3", "--renderer"},
                  app));
  EXPECT_TRUE(app->calls.empty());
  EXPECT_TRUE(app->HasOneRef());
}

struct ExitCodeCase {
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
  // The local pointer holds the last reference, so the call kept none.
  EXPECT_TRUE(app->HasOneRef());
}

// int_min is spelled -2147483647 - 1 because 2147483648 does not fit in an int. That value and 7x
// both give 0, as a missing switch does.
INSTANTIATE_TEST_SUITE_P(
    Table,
    ExitCodeTest,
    testing::Values(
        ExitCodeCase{"default_zero", {"p", "--type=gpu-process"}, 0},
        ExitCodeCase{"positive",
                     {"p", "--type=utility", "--cefsim-exit-code=7"},
                     7},
        ExitCodeCase{"negative",
                     {"p", "--type=renderer", "--cefsim-exit-code=-5"},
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

TEST_F(ProcessEntryTest, WritesTheCommandLineAsTheApplicationLeftIt) {
  const std::string path = testing::TempDir() + "cefsim_command_line.txt";
  // A file left by an earlier run could otherwise pass for this run's output.
  std::remove(path.c_str());
  CefRefPtr<TestApp> app = new TestApp();
  std::string seen_type;
  bool global_matches = false;
  app->on_command_line = [&](const CefString& type,
                             CefRefPtr<CefCommandLine> command_line) {
    seen_type = type.ToString();
    global_matches =
        CefCommandLine::GetGlobalCommandLine().get() == command_line.get();
    command_line->AppendSwitch("allow-file-access-from-files");
    command_line->AppendSwitch("allow-file-access-from-files");
  };
  EXPECT_EQ(0, Execute({"prog", "--type=gpu-process", "\xC3\xA9",
                        "--cefsim-command-line-out=" + path},
                       app));
  // The lambda refers to locals that are destroyed before app, so it is dropped here.
  app->on_command_line = nullptr;
  EXPECT_EQ("gpu-process", seen_type);
  EXPECT_TRUE(global_matches);
  std::ifstream file(path, std::ios::binary);
  std::stringstream contents;
  contents << file.rdbuf();
  // Switches come before plain arguments, so the one given third is written last; a switch
  // appended twice appears twice.
  EXPECT_EQ("prog\n--type=gpu-process\n--cefsim-command-line-out=" + path +
                "\n--allow-file-access-from-files\n"
                "--allow-file-access-from-files\n\xC3\xA9\n",
            contents.str());
  std::remove(path.c_str());
  EXPECT_EQ(nullptr, CefCommandLine::GetGlobalCommandLine());
}

TEST_F(ProcessEntryTest, RendererInitializesWebKitAndOtherTypesDoNot) {
  CefRefPtr<TestApp> app = new TestApp();
  // Registering an extension here gives the later check for an empty registry something to detect.
  app->on_webkit_initialized = [] {
    CefRegisterExtension("ext", "var x = 1;", nullptr);
  };
  EXPECT_EQ(0, Execute({"p", "--type=renderer"}, app));
  EXPECT_EQ((std::vector<std::string>{"OnBeforeCommandLineProcessing",
                                      "GetRenderProcessHandler",
                                      "OnWebKitInitialized"}),
            app->calls);
  // The render process is over: its extensions with it.
  EXPECT_TRUE(cefsim::RegisteredExtensions().empty());

  // The callback stays set, so its absence from the calls shows that this type does not run it.
  app->calls.clear();
  EXPECT_EQ(0, Execute({"p", "--type=utility"}, app));
  EXPECT_EQ(std::vector<std::string>{"OnBeforeCommandLineProcessing"},
            app->calls);
  app->on_webkit_initialized = nullptr;
  EXPECT_TRUE(app->HasOneRef());
}

}  // namespace
