// bramble_host's command line: where the main frame runs, and what may name
// it.
#include <string>
#include <vector>

#include "demo/host_options.h"
#include "gtest/gtest.h"

namespace {

// Table-driven tests feed argument lists to host::ParseHostOptions and look at the returned bool,
// the options and the error text. Rows with a null error must parse and give the stated setting;
// the others must fail with a message that contains the given fragment. Each row starts with fresh
// options and a fresh error string, so none sees what an earlier one left.
TEST(HostOptionsTest, MainFrameIsLocalOrRemoteBesideASubFrame) {
  struct Case {
    std::vector<std::string> arguments;
    const char* error;  // Null: accepted.
    cefsim::MainFrame main_frame;
  };
  // The empty row pins the default to local. Remote is accepted without --subframes, but not with
  // an explicit zero. Values are case-sensitive, and an empty value gets a different error from a
  // missing equals sign.
  const Case cases[] = {
      {{}, nullptr, cefsim::MainFrame::kLocal},
      {{"--main-frame=local", "--page=main:m.js"},
       nullptr,
       cefsim::MainFrame::kLocal},
      {{"--main-frame=remote", "--page=1:s.js", "--call=1:{}"},
       nullptr,
       cefsim::MainFrame::kRemote},
      {{"--main-frame=remote", "--subframes=3", "--page=3:s.js"},
       nullptr,
       cefsim::MainFrame::kRemote},
      {{"--main-frame=remote", "--subframes=0"},
       "needs at least one sub-frame"},
      {{"--main-frame=remote", "--page=main:m.js"}, "name sub-frames only"},
      {{"--main-frame=remote", "--call=main:{}"}, "name sub-frames only"},
      {{"--main-frame=Remote"}, "--main-frame takes local or remote"},
      {{"--main-frame="}, "--main-frame takes local or remote"},
      {{"--main-frame"}, "unknown option --main-frame"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& argument : c.arguments)
      line += argument + " ";
    SCOPED_TRACE(line);
    host::HostOptions options;
    std::string error;
    const bool parsed = host::ParseHostOptions(c.arguments, &options, &error);
    // Rejected rows leave main_frame out of their initializer; the continue keeps that
    // zero-initialized value from being compared.
    if (c.error) {
      EXPECT_FALSE(parsed);
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      continue;
    }
    EXPECT_TRUE(parsed) << error;
    EXPECT_EQ(options.main_frame, c.main_frame);
  }
}

// The host's setting reaches the renderer as the switch CEF passes it as.
TEST(HostOptionsTest, UncaughtExceptionStackSizeBecomesTheRendererSwitch) {
  struct Case {
    const char* argument;
    const char* error;  // Null: accepted.
    std::vector<std::string> renderer_arguments;
  };
  // Zero is accepted but yields no switch at all, while -1 and 1001 sit just outside the range.
  const Case cases[] = {
      {"--uncaught-exception-stack-size=10",
       nullptr,
       {"--uncaught-exception-stack-size=10"}},
      {"--uncaught-exception-stack-size=0", nullptr, {}},
      {"--uncaught-exception-stack-size=-1", "from 0 to 1000"},
      {"--uncaught-exception-stack-size=1001", "from 0 to 1000"},
      {"--uncaught-exception-stack-size=ten", "from 0 to 1000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    host::HostOptions options;
    std::string error;
    const bool parsed = host::ParseHostOptions({c.argument}, &options, &error);
    if (c.error) {
      EXPECT_FALSE(parsed);
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      continue;
    }
    EXPECT_TRUE(parsed) << error;
    // The whole list is compared, so an extra switch fails the row too.
    EXPECT_EQ(options.renderer_arguments, c.renderer_arguments);
  }
}

}  // namespace
