// bramble_host's command line: where the main frame runs, and what may name
// it.
#include <string>
#include <vector>

#include "demo/host_options.h"
#include "gtest/gtest.h"

namespace {

TEST(HostOptionsTest, MainFrameIsLocalOrRemoteBesideASubFrame) {
  struct Case {
    std::vector<std::string> arguments;
    const char* error;  // Null: accepted.
    cefsim::MainFrame main_frame;
  };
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
    if (c.error) {
      EXPECT_FALSE(parsed);
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      continue;
    }
    EXPECT_TRUE(parsed) << error;
    EXPECT_EQ(options.main_frame, c.main_frame);
  }
}

}  // namespace
