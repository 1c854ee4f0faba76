// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The executable as a process: its log file, its final command line and its
// exit codes for every way a process can end.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cefsim/host/child_process.h"
#include "tests/e2e/renderer_fixture.h"

namespace e2e {
namespace {

using ProcessTest = RendererTest;

const char kFileAccessSwitch[] = "--allow-file-access-from-files";

off_t FileSize(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? info.st_size
                                                                 : -1;
}

TEST_F(ProcessTest, LogFileIsCreatedOrEmptiedAndStaysEmpty) {
  for (const bool held_text : {false, true}) {
    SCOPED_TRACE(held_text ? "cef.log held text" : "no cef.log");
    const std::string log = directory_ + "/cef.log";
    if (held_text)
      std::ofstream(log) << "text from an earlier run\n";
    else
      std::remove(log.c_str());

    host::RendererHost renderer;
    ASSERT_TRUE(renderer.Start(RendererIn(directory_))) << renderer.error();
    CefRefPtr<host::RemoteBrowser> browser = renderer.CreateBrowser(1);
    ASSERT_TRUE(browser);
    // Events and an uncaught exception: nothing of it goes to the log.
    ASSERT_TRUE(renderer.LoadPage(
        browser->frames()[1], u"https://page.test/",
        Page("uCef.triggerEvent('e', ['x']); throw new Error('boom');")));
    EXPECT_EQ(FileSize(log), 0) << "while the renderer runs";
    ASSERT_TRUE(renderer.Quit()) << renderer.error();
    EXPECT_EQ(renderer.WaitForExit().code, 0);
    EXPECT_EQ(FileSize(log), 0) << "after it ended";
  }
}

bool HasArgument(const std::vector<std::u16string>& argv,
                 const std::string& argument) {
  return std::find(argv.begin(), argv.end(), Utf16(argument)) != argv.end();
}

// On Linux CEF shows a renderer's command line to the application only
// when the renderer was started on its own (--no-zygote); one forked from
// the zygote keeps what the browser process gave it (the zygote saw its own
// command line instead).
TEST_F(ProcessTest, FinalCommandLineHasTheFileAccessSwitch) {
  struct Case {
    bool given;
    bool no_zygote;
    bool has_switch;
  };
  const Case kCases[] = {
      {false, true, true},
      {true, true, true},
      {false, false, false},
      {true, false, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.given ? "switch given" : "switch not given") +
                 (c.no_zygote ? ", --no-zygote" : ", forked from the zygote"));
    host::RendererHost renderer;
    host::RendererOptions options = RendererIn(directory_);
    options.extra_arguments = {"--lang=fr", "positional"};
    if (c.given)
      options.extra_arguments.push_back(kFileAccessSwitch);
    if (c.no_zygote)
      options.extra_arguments.push_back("--no-zygote");
    ASSERT_TRUE(renderer.Start(options)) << renderer.error();
    std::vector<std::u16string> argv;
    ASSERT_TRUE(renderer.GetCommandLine(&argv)) << renderer.error();
    EXPECT_EQ(c.has_switch, HasArgument(argv, kFileAccessSwitch));
    EXPECT_EQ(c.given && c.no_zygote ? 2
              : c.has_switch         ? 1
                                     : 0,
              std::count(argv.begin(), argv.end(), Utf16(kFileAccessSwitch)));
    // What the renderer was started with is kept.
    EXPECT_TRUE(HasArgument(argv, "--type=renderer"));
    EXPECT_TRUE(HasArgument(argv, "--lang=fr"));
    EXPECT_TRUE(HasArgument(argv, "positional"));
    ASSERT_TRUE(renderer.Quit());
    EXPECT_EQ(renderer.WaitForExit().code, 0);
  }
}

// Started the way CEF starts its other subprocesses: no channel. Each one
// creates cef.log, or empties it when it holds text, and leaves it empty.
TEST_F(ProcessTest, ProcessesWithoutAHostEndWithTheirCodeAndAnEmptyLog) {
  struct Case {
    std::vector<std::string> arguments;
    int exit_code;
  };
  const Case cases[] = {
      {{}, 255},  // No --type: -1 at once, as the browser process.
      {{"--type=gpu-process"}, 0},
      {{"--type=utility", "--utility-sub-type=network.mojom.NetworkService"},
       0},
      {{"--type=zygote"}, 0},
      // A renderer without the channel switch initializes and ends.
      {{"--type=renderer"}, 0},
  };
  const std::string log = directory_ + "/cef.log";
  for (const Case& c : cases) {
    for (const bool held_text : {false, true}) {
      SCOPED_TRACE((c.arguments.empty() ? "no type" : c.arguments[0]) +
                   (held_text ? ", cef.log held text" : ", no cef.log"));
      if (held_text)
        std::ofstream(log) << "text from an earlier run\n";
      else
        std::remove(log.c_str());
      host::ChildProcess child;
      std::string error;
      ASSERT_TRUE(child.Start({BRAMBLE_SUBPROCESS, c.arguments, directory_, -1},
                              &error))
          << error;
      const host::ExitStatus status =
          child.WaitForExit(std::chrono::seconds(30));
      EXPECT_TRUE(status.exited) << "signal " << status.signal;
      EXPECT_EQ(status.code, c.exit_code);
      EXPECT_EQ(child.StandardError(), "");
      EXPECT_EQ(FileSize(log), 0);
    }
  }
}

// A directory of that name makes the open fail, even for root: the process
// runs as it would with the file.
TEST_F(ProcessTest, RunsOnWhenTheLogFileCannotBeOpened) {
  const std::string log = directory_ + "/cef.log";
  ASSERT_EQ(mkdir(log.c_str(), 0755), 0);
  const std::string out = directory_ + "/command-line.txt";
  struct Case {
    std::vector<std::string> arguments;
    int exit_code;
  };
  const Case cases[] = {
      {{"--type=gpu-process", "--cefsim-exit-code=42",
        "--cefsim-command-line-out=" + out},
       42},
      {{}, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.empty() ? "no type" : c.arguments[0]);
    host::ChildProcess child;
    std::string error;
    ASSERT_TRUE(
        child.Start({BRAMBLE_SUBPROCESS, c.arguments, directory_, -1}, &error))
        << error;
    const host::ExitStatus status = child.WaitForExit(std::chrono::seconds(30));
    EXPECT_TRUE(status.exited) << "signal " << status.signal;
    EXPECT_EQ(status.code, c.exit_code);
  }
  std::ifstream written(out);
  const std::string argv((std::istreambuf_iterator<char>(written)),
                         std::istreambuf_iterator<char>());
  EXPECT_NE(argv.find(kFileAccessSwitch), std::string::npos)
      << "the application object still ran: " << argv;
}

TEST_F(ProcessTest, CleanQuitEndsWithZero) {
  StartWithBrowser(1);
  Load(main_frame(), "uCef.addEvent('x', () => {});");
  Load(subframe(1), "");
  QuitCleanly();
}

// The renderer ends with a one-line reason once the host is gone, whatever
// it was doing.
TEST_F(ProcessTest, LostHostEndsTheRendererWithAReason) {
  struct Case {
    const char* label;
    bool open_browser;
    // Script the renderer runs after the host has closed its end.
    const char* script;
    const char* reason;
  };
  const Case cases[] = {
      {"before any request", false, nullptr, "the host closed the channel"},
      {"with a page open", true, nullptr, "the host closed the channel"},
      {"while sending events", true,
       "for (let i = 0; i < 200; ++i)"
       " uCef.triggerEvent('bulk', ['x'.repeat(100000)]);",
       "the host went away"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    host::RendererHost renderer;
    ASSERT_TRUE(renderer.Start(RendererIn(directory_))) << renderer.error();
    if (c.open_browser) {
      CefRefPtr<host::RemoteBrowser> browser = renderer.CreateBrowser(0);
      ASSERT_TRUE(browser);
      ASSERT_TRUE(renderer.LoadPage(browser->GetMainFrame(),
                                    u"https://page.test/", Page("")));
      if (c.script) {
        std::string bytes;
        std::string error;
        ASSERT_TRUE(cefsim::channel::EncodeHostFrame(
            cefsim::channel::Request{
                99,
                cefsim::channel::ExecuteJavaScript{
                    browser->GetMainFrame()->GetIdentifier(), Utf16(c.script),
                    u"bulk.js", 1}},
            &bytes, &error));
        ASSERT_TRUE(renderer.session_for_testing().SendRawBytes(bytes));
      }
    }
    renderer.session_for_testing().CloseChannel();
    const host::ExitStatus status = renderer.WaitForExit();
    EXPECT_TRUE(status.exited) << "signal " << status.signal;
    EXPECT_EQ(status.code, cefsim::channel::kExitHostLost);
    const std::string errors = renderer.StandardError();
    EXPECT_EQ(errors.rfind(std::string("cefsim renderer: ") + c.reason, 0), 0u)
        << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  }
}

}  // namespace
}  // namespace e2e
