// What the host program checks before the renderer starts: every page file
// it names can be read, every call text is a JSON object, --exe and --cwd
// are what they say.
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "demo/host_inputs.h"
#include "gtest/gtest.h"

namespace {

// Gives each test its own temporary folder with a one-line script and an empty file. A file added
// in SetUp needs its own unlink in TearDown, because rmdir removes only an empty folder.
class HostInputsTest : public testing::Test {
 protected:
  void SetUp() override {
    // An array rather than a pointer to a literal, because mkdtemp writes the final name over the
    // X's.
    char pattern[] = "/tmp/host-inputs-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before a test reads it.
    std::ofstream(dir_ + "/page.js") << "uCef.triggerEvent('ready', []);";
    std::ofstream(dir_ + "/empty.js");
  }
  void TearDown() override {
    unlink((dir_ + "/page.js").c_str());
    unlink((dir_ + "/empty.js").c_str());
    rmdir(dir_.c_str());
  }

  // --exe is this test's own executable, which exists and runs.
  host::HostOptions Options(const std::vector<std::string>& arguments) {
    host::HostOptions options;
    // Set before parsing, so that a case with its own --exe replaces it.
    options.executable = "/proc/self/exe";
    std::string error;
    // The arguments of every case have to parse; the errors in the table are expected from
    // LoadHostInputs, not from the parser.
    EXPECT_TRUE(host::ParseHostOptions(arguments, &options, &error)) << error;
    return options;
  }

  std::string dir_;
};

TEST_F(HostInputsTest, ABadFileOrCallTextIsOneLineAboutIt) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error;  // Empty: accepted.
  };
  const std::string page = "--page=main:" + dir_ + "/page.js";
  // Each error is a part of the message, in some rows nearly all of it. The call rows probe the
  // edges of JSON: spaces around an object are accepted, while a missing brace, single quotes, a
  // second value after the first and a byte that isn't UTF-8 are refused.
  const Case cases[] = {
      {{page, "--call=main:{\"method\":\"greet\",\"args\":[1]}"}, ""},
      {{"--page=main:" + dir_ + "/empty.js", "--call=main: {} "}, ""},
      {{"--page=main:" + dir_ + "/nope.js"},
       "--page: cannot read " + dir_ + "/nope.js"},
      // A directory opens as a stream and reads as nothing.
      {{"--page=main:" + dir_}, "--page: cannot read " + dir_},
      {{page, "--page=1:" + dir_ + "/nope.js"}, "cannot read"},
      {{"--call=main:{\"method\":\"greet\""},
       "--call: {\"method\":\"greet\" "
       "is not a JSON object"},
      {{"--call=main:{'method':'greet'}"}, "is not a JSON object"},
      {{"--call=main:[\"greet\"]"}, "is not a JSON object"},
      {{"--call=main:\"greet\""}, "is not a JSON object"},
      {{"--call=main:{} {}"}, "is not a JSON object"},
      {{"--call=main:{\"method\":\"\xff\"}"}, "is not a JSON object"},
      {{"--cwd=" + dir_ + "/nope"},
       "--cwd: " + dir_ + "/nope is not a directory"},
      {{"--cwd=" + dir_ + "/page.js"}, "is not a directory"},
      {{"--exe=" + dir_}, "--exe: " + dir_ + " is not an executable file"},
      {{"--exe=" + dir_ + "/page.js"},
       "--exe: " + dir_ + "/page.js is not an executable file"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& argument : c.arguments)
      line += argument + " ";
    // Adds the case's arguments to any failure message, since all the cases share the same
    // assertions.
    SCOPED_TRACE(line);
    host::HostOptions options = Options(c.arguments);
    std::vector<host::PageFile> pages;
    std::string error;
    const bool loaded = host::LoadHostInputs(options, &pages, &error);
    if (c.error.empty()) {
      EXPECT_TRUE(loaded) << error;
      continue;
    }
    EXPECT_FALSE(loaded);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    // The message is printed as a single line, so it may hold no line break.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

// Expects the pages in command-line order, not grouped by frame: 2, main, 2. The main frame is
// number 0.
TEST_F(HostInputsTest, PagesKeepTheirFrameOrderAndContents) {
  host::HostOptions options = Options(
      {"--subframes=2", "--page=2:" + dir_ + "/page.js",
       "--page=main:" + dir_ + "/empty.js", "--page=2:" + dir_ + "/empty.js"});
  std::vector<host::PageFile> pages;
  std::string error;
  ASSERT_TRUE(host::LoadHostInputs(options, &pages, &error)) << error;
  // Fatal on purpose: the lines below index three entries, which would be undefined on a shorter
  // vector.
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0].frame, 2);
  EXPECT_EQ(pages[0].path, dir_ + "/page.js");
  EXPECT_EQ(pages[0].code, "uCef.triggerEvent('ready', []);");
  EXPECT_EQ(pages[1].frame, 0);
  // An empty file is a valid page with empty code, not a read error.
  EXPECT_EQ(pages[1].code, "");
  EXPECT_EQ(pages[2].frame, 2);
  EXPECT_EQ(pages[2].path, dir_ + "/empty.js");
}

}  // namespace
