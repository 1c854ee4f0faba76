// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// What the host program checks before CEF starts: every file it names can
// be read, every call text is a JSON object, --exe and --cwd are what they
// say; and the page it makes of --page files.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "cefsim/browser/html_document.h"
#include "cefsim/browser/page_url.h"
#include "demo/host_inputs.h"
#include "demo/timer_watch.h"
#include "gtest/gtest.h"

namespace {

class HostInputsTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/host-inputs-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    std::ofstream(dir_ + "/page.js") << "uCef.triggerEvent('ready', []);";
    std::ofstream(dir_ + "/empty.js");
    std::ofstream(dir_ + "/ends.js") << "let s = '</SCRIPT>';";
    std::ofstream(dir_ + "/page.html") << "<script></script>";
  }
  void TearDown() override {
    for (const char* name : {"page.js", "empty.js", "ends.js", "page.html"})
      unlink((dir_ + "/" + name).c_str());
    rmdir(dir_.c_str());
  }

  // --exe is this test's own executable, which exists and runs.
  demo::HostOptions Options(std::vector<std::string> arguments) {
    demo::HostOptions options;
    options.executable = "/proc/self/exe";
    bool names_page = false;
    for (const std::string& argument : arguments)
      names_page |=
          argument.rfind("--page=", 0) == 0 || argument.rfind("--url=", 0) == 0;
    if (!names_page)
      arguments.push_back("--page=" + dir_ + "/empty.js");
    std::string error;
    EXPECT_TRUE(demo::ParseHostOptions(arguments, &options, &error)) << error;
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
  const Case cases[] = {
      {{page, "--call=main:{\"method\":\"greet\",\"args\":[1]}"}, ""},
      {{"--page=main:" + dir_ + "/empty.js", "--call=main: {} "}, ""},
      {{"--page=main:" + dir_ + "/nope.js"},
       "--page: cannot read " + dir_ + "/nope.js"},
      // A directory opens as a stream and reads as nothing.
      {{"--page=main:" + dir_}, "--page: cannot read " + dir_},
      {{page, "--page=" + dir_ + "/nope.js"}, "cannot read"},
      // The page's scripts are inline: one that ends the element early is
      // refused, whatever its case.
      {{"--page=" + dir_ + "/ends.js"}, "holds </script"},
      {{"--url=" + dir_ + "/nope.html"}, "--url: cannot read"},
      {{"--url=" + dir_ + "/page.html"}, ""},
      {{"--url=data:text/html,<p>"}, ""},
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
      {{page, "--serve=my.test:" + dir_}, ""},
      {{page, "--serve=my.test:" + dir_ + "/nope"},
       "--serve: " + dir_ + "/nope is not a directory"},
      {{page, "--serve=my.test:" + dir_ + "/page.js"}, "is not a directory"},
      {{"--exe=" + dir_ + "/page.js"},
       "--exe: " + dir_ + "/page.js is not an executable file"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& argument : c.arguments)
      line += argument + " ";
    SCOPED_TRACE(line);
    demo::HostOptions options = Options(c.arguments);
    demo::HostInputs inputs;
    std::string error;
    const bool loaded = demo::LoadHostInputs(options, &inputs, &error);
    if (c.error.empty()) {
      EXPECT_TRUE(loaded) << error;
      continue;
    }
    EXPECT_FALSE(loaded);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

// The page made of --page files is what the stand-in's reader reads back:
// the host's timer watch first, then each file one inline script, in order,
// the text whole.
TEST_F(HostInputsTest, PageFilesBecomeOneDataPageOfInlineScriptsInOrder) {
  demo::HostOptions options = Options(
      {"--page=main:" + dir_ + "/page.js", "--page=" + dir_ + "/empty.js"});
  demo::HostInputs inputs;
  std::string error;
  ASSERT_TRUE(demo::LoadHostInputs(options, &inputs, &error)) << error;
  ASSERT_TRUE(cefsim::browser::IsDataUrl(inputs.url)) << inputs.url;
  const cefsim::browser::UrlContent content =
      cefsim::browser::ReadUrl(inputs.url);
  ASSERT_EQ(content.error, ERR_NONE);
  const cefsim::browser::HtmlDocument document =
      cefsim::browser::ReadHtmlDocument(content.text);
  ASSERT_EQ(document.scripts.size(), 3u);
  EXPECT_EQ(document.scripts[0].code, demo::kTimerWatchScript);
  EXPECT_EQ(document.scripts[1].code, "uCef.triggerEvent('ready', []);");
  EXPECT_EQ(document.scripts[2].code, "");
  EXPECT_FALSE(document.scripts[1].has_src);
}

// A path is read from the current directory and loaded as a file: URL,
// percent-encoded but for its slashes, so that a name with '#', '?', '%' or
// a space names that file and the stand-in reads it back.
TEST_F(HostInputsTest, AUrlPathBecomesAnAbsoluteFileUrl) {
  struct Case {
    const char* folder;  // Made under the test's directory; "" for none.
    const char* encoded;
  };
  const Case cases[] = {
      {"", ""},
      {"a#b", "/a%23b"},
      {"q?x=1", "/q%3Fx%3D1"},
      {"50% off", "/50%25%20off"},
      {"\xc3\xa9t\xc3\xa9", "/%C3%A9t%C3%A9"},
  };
  char* real = realpath(dir_.c_str(), nullptr);
  const std::string real_dir = real ? real : "";
  free(real);
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof(here)), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    const std::string relative =
        *c.folder ? std::string(c.folder) + "/m.html" : "m.html";
    const std::string folder = dir_ + (*c.folder ? "/" : "") + c.folder;
    mkdir(folder.c_str(), 0700);
    std::ofstream(folder + "/m.html") << "<script>let f = 1;</script>";
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    demo::HostOptions options = Options({"--url=" + relative});
    demo::HostInputs inputs;
    std::string error;
    const bool loaded = demo::LoadHostInputs(options, &inputs, &error);
    ASSERT_EQ(chdir(here), 0);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(inputs.url, "file://" + real_dir + c.encoded + "/m.html");
    const cefsim::browser::UrlContent content =
        cefsim::browser::ReadUrl(inputs.url);
    EXPECT_EQ(content.error, ERR_NONE);
    EXPECT_EQ(content.text, "<script>let f = 1;</script>");
    unlink((folder + "/m.html").c_str());
    if (*c.folder)
      rmdir(folder.c_str());
  }
}

// A data: URL over url::kMaxURLChars never loads: the page of --page files
// is base64 (4/3 of the page, where percent-encoding made an 800 KB script
// 2.4 M characters) and one that is still too long is a clear error.
TEST_F(HostInputsTest, APageOfScriptFilesFitsADataUrlOrIsRefused) {
  struct Case {
    size_t script_size;
    bool loaded;
  };
  const Case cases[] = {{800 * 1000, true}, {1600 * 1000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script_size);
    // Characters that percent-encoding triples.
    const std::string code = "let s = '" + std::string(c.script_size, '"') +
                             "';\nuCef.triggerEvent('ready', []);";
    std::ofstream(dir_ + "/big.js") << code;
    demo::HostOptions options = Options({"--page=main:" + dir_ + "/big.js"});
    demo::HostInputs inputs;
    std::string error;
    const bool loaded = demo::LoadHostInputs(options, &inputs, &error);
    unlink((dir_ + "/big.js").c_str());
    ASSERT_EQ(loaded, c.loaded) << error;
    if (!loaded) {
      EXPECT_NE(error.find("Chromium loads none over 2097152"),
                std::string::npos)
          << error;
      continue;
    }
    EXPECT_LE(inputs.url.size(), cefsim::browser::kMaxUrlChars);
    const cefsim::browser::UrlContent content =
        cefsim::browser::ReadUrl(inputs.url);
    ASSERT_EQ(content.error, ERR_NONE);
    const cefsim::browser::HtmlDocument document =
        cefsim::browser::ReadHtmlDocument(content.text);
    ASSERT_EQ(document.scripts.size(), 2u);
    EXPECT_EQ(document.scripts[1].code, code);
  }
}

// A page that is a symbolic link is loaded by the link's path, so its
// relative URLs resolve beside the link, as in a browser given that path.
TEST_F(HostInputsTest, ALinkedPageKeepsItsLinksPath) {
  const std::string real_folder = dir_ + "/real";
  ASSERT_EQ(mkdir(real_folder.c_str(), 0700), 0);
  std::ofstream(real_folder + "/page.html") << "<script src=a.js></script>";
  ASSERT_EQ(symlink("real/page.html", (dir_ + "/link.html").c_str()), 0);
  char* real = realpath(dir_.c_str(), nullptr);
  const std::string real_dir = real ? real : "";
  free(real);
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof(here)), nullptr);
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  demo::HostInputs inputs;
  std::string error;
  const bool loaded = demo::LoadHostInputs(
      Options({"--url=./real/../link.html"}), &inputs, &error);
  ASSERT_EQ(chdir(here), 0);
  unlink((dir_ + "/link.html").c_str());
  unlink((real_folder + "/page.html").c_str());
  rmdir(real_folder.c_str());
  ASSERT_TRUE(loaded) << error;
  EXPECT_EQ(inputs.url, "file://" + real_dir + "/link.html");
  EXPECT_EQ(cefsim::browser::ResolveUrl(inputs.url, "a.js"),
            "file://" + real_dir + "/a.js");
}

}  // namespace
