// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// bramble_host's command line: the page it loads, the frames calls name,
// and the settings it hands CEF.
#include <string>
#include <vector>

#include "demo/host_options.h"
#include "gtest/gtest.h"

namespace {

TEST(HostOptionsTest, OnePageByUrlOrByScriptFiles) {
  struct Case {
    std::vector<std::string> arguments;
    const char* error;  // Null: accepted.
  };
  const Case cases[] = {
      {{"--url=page.html"}, nullptr},
      {{"--page=main:a.js", "--page=b.js"}, nullptr},
      {{"--help"}, nullptr},
      {{}, "give the page: --url or --page"},
      {{"--url=a.html", "--page=b.js"}, "--url and --page name two pages"},
      {{"--page=main:"}, "--page takes [main:]FILE"},
      {{"--url="}, "unknown option --url="},
      {{"--subframes=2", "--url=a.html"}, "unknown option --subframes=2"},
      // A renderer switch needs a name: CefCommandLine has none to add.
      {{"--url=a.html", "--renderer-arg=--enable-logging"}, nullptr},
      {{"--url=a.html", "--renderer-arg=--v=1"}, nullptr},
      {{"--url=a.html", "--renderer-arg=x"}, nullptr},
      {{"--url=a.html", "--renderer-arg="}, "--renderer-arg takes a switch"},
      {{"--url=a.html", "--renderer-arg=--"}, "--renderer-arg takes a switch"},
      {{"--url=a.html", "--renderer-arg=-"}, "--renderer-arg takes a switch"},
      {{"--url=a.html", "--renderer-arg=--=1"},
       "--renderer-arg takes a switch"},
      {{"--url=a.html", "--renderer-arg==1"}, "--renderer-arg takes a switch"},
      {{"--url=https://my.test/", "--serve=my.test:site"}, nullptr},
      {{"--url=a.html", "--serve=My-App.Test:site/with:colon"}, nullptr},
      {{"--url=a.html", "--serve=my.test:"}, "--serve takes HOST:DIR"},
      {{"--url=a.html", "--serve=:site"}, "--serve takes HOST:DIR"},
      {{"--url=a.html", "--serve=my.test"}, "--serve takes HOST:DIR"},
      {{"--url=a.html", "--serve=my/test:site"}, "--serve takes HOST:DIR"},
      {{"--url=a.html", "--serve=.test:site"}, "--serve takes HOST:DIR"},
      {{"--url=a.html", "--serve=u@my.test:site"}, "--serve takes HOST:DIR"},
      // A URL for HOST: the host name alone is asked for.
      {{"--url=a.html", "--serve=https://my-app.test:app"},
       "with no scheme, such as --serve=my-app.test:app to serve"},
      {{"--url=a.html", "--serve=my.test:a://b"}, nullptr},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& argument : c.arguments)
      line += argument + " ";
    SCOPED_TRACE(line);
    demo::HostOptions options;
    std::string error;
    const bool parsed = demo::ParseHostOptions(c.arguments, &options, &error);
    if (c.error) {
      EXPECT_FALSE(parsed);
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    } else {
      EXPECT_TRUE(parsed) << error;
    }
  }
}

// A served host is matched as CEF matches a factory's domain: lowercased.
TEST(HostOptionsTest, ServedFoldersKeepTheirOrderAndALowercaseHost) {
  demo::HostOptions options;
  std::string error;
  ASSERT_TRUE(demo::ParseHostOptions(
      {"--url=https://my-app.test/", "--serve=My-App.Test:site",
       "--serve=widgets.example:w:x"},
      &options, &error))
      << error;
  // An assertion, not an expectation: with fewer entries the indexing below would read past the
  // end of the vector.
  ASSERT_EQ(options.served.size(), 2u);
  EXPECT_EQ(options.served[0].host, "my-app.test");
  EXPECT_EQ(options.served[0].folder, "site");
  EXPECT_EQ(options.served[1].host, "widgets.example");
  // The split is at the first colon: "widgets.example:w:x" gives the host "widgets.example" and
  // the folder "w:x". Unlike the host, the folder keeps any later colon.
  EXPECT_EQ(options.served[1].folder, "w:x");
}

// Calls name frames as CefBrowser::GetFrame(name) finds them; the text after
// the first colon is the call text, colons and all.
TEST(HostOptionsTest, CallsNameAFrameThenTheirText) {
  demo::HostOptions options;
  std::string error;
  ASSERT_TRUE(demo::ParseHostOptions(
      {"--url=a.html", "--call=main:{\"a\":\"b:c\"}", "--call=cross-site:{}"},
      &options, &error))
      << error;
  ASSERT_EQ(options.calls.size(), 2u);
  EXPECT_EQ(options.calls[0].frame, "main");
  EXPECT_EQ(options.calls[0].text, "{\"a\":\"b:c\"}");
  EXPECT_EQ(options.calls[1].frame, "cross-site");
  // The frame left out: the message shows the option as it should be.
  EXPECT_FALSE(demo::ParseHostOptions(
      {"--url=a.html", "--call={\"method\":\"ping\"}"}, &options, &error));
  EXPECT_NE(error.find("has no FRAME: for the main frame, "
                       "--call=main:{\"method\":\"ping\"}"),
            std::string::npos)
      << error;
  for (const char* bad : {"--call=main", "--call=:{}", "--call=main:"}) {
    demo::HostOptions rejected;
    EXPECT_FALSE(
        demo::ParseHostOptions({"--url=a.html", bad}, &rejected, &error))
        << bad;
    EXPECT_NE(error.find("--call takes FRAME:JSON"), std::string::npos)
        << error;
  }
}

// The range includes zero, which must be stored as given, and the nearest values outside it on
// either side, -1 and 1001, are refused. A word that is not a number gets the same range message.
TEST(HostOptionsTest, UncaughtExceptionStackSizeIsCheckedAndKept) {
  struct Case {
    const char* argument;
    const char* error;  // Null: accepted.
    int frames;
  };
  // Rows with an error leave out frames, which aggregate initialization then sets to 0. That value
  // is not compared.
  const Case cases[] = {
      {"--uncaught-exception-stack-size=10", nullptr, 10},
      {"--uncaught-exception-stack-size=0", nullptr, 0},
      {"--uncaught-exception-stack-size=-1", "from 0 to 1000"},
      {"--uncaught-exception-stack-size=1001", "from 0 to 1000"},
      {"--uncaught-exception-stack-size=ten", "from 0 to 1000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    demo::HostOptions options;
    std::string error;
    const bool parsed =
        demo::ParseHostOptions({"--url=a.html", c.argument}, &options, &error);
    if (c.error) {
      EXPECT_FALSE(parsed);
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      // A refused argument has no stack size to compare, so the row ends here.
      continue;
    }
    EXPECT_TRUE(parsed) << error;
    EXPECT_EQ(options.uncaught_exception_stack_size, c.frames);
  }
}

}  // namespace
