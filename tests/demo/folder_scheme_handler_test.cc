// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The demo's folder server: which file a URL names, and what the stand-in's
// loader reads through the factory, as a CEF host's pages are read.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "cefsim/browser/browser_process.h"
#include "cefsim/browser/resource_loader.h"
#include "demo/folder_scheme_handler.h"
#include "demo/timer_watch.h"
#include "gtest/gtest.h"
#include "include/cef_app.h"

namespace {

TEST(FolderSchemeHandlerTest, AUrlNamesAFileInsideTheFolderOnly) {
  struct Case {
    const char* url;
    const char* file;  // "" for none.
  };
  const Case cases[] = {
      {"https://app.test/", "/srv/index.html"},
      {"https://app.test", "/srv/index.html"},
      {"https://app.test/a/b.js?v=1#x", "/srv/a/b.js"},
      {"https://app.test/sub/", "/srv/sub/index.html"},
      {"https://app.test/with%20space.html", "/srv/with space.html"},
      {"https://app.test:8443/x.html", "/srv/x.html"},
      // An encoded dot segment, a backslash or a NUL never leaves the folder.
      {"https://app.test/%2e%2e/secret", ""},
      {"https://app.test/a/%2E%2E%2Fsecret", ""},
      {"https://app.test/a/..%2f..%2fsecret", ""},
      {"https://app.test/a%5c..%5csecret", ""},
      // CefURIDecode never unescapes a control character, and leaves a path
      // that would unescape to no UTF-8 as it is: the name stays escaped.
      {"https://app.test/x%00.html", "/srv/x%00.html"},
      {"https://app.test/x%FF.html", "/srv/x%FF.html"},
      {"https://app.test/%C3%A9t%C3%A9.html", "/srv/\xC3\xA9t\xC3\xA9.html"},
      {"https://app.test/./x", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(demo::FolderFileFor("/srv", c.url), c.file);
  }
  EXPECT_EQ(demo::MimeTypeFor("/srv/a.html"), "text/html");
  EXPECT_EQ(demo::MimeTypeFor("/srv/a.js"), "text/javascript");
  EXPECT_EQ(demo::MimeTypeFor("/srv.d/README"), "application/octet-stream");
}

TEST(FolderSchemeHandlerTest, TheLoaderReadsTheFolderThroughTheFactory) {
  char name[] = "/tmp/bramble-folder-XXXXXX";
  ASSERT_NE(mkdtemp(name), nullptr);
  const std::string root = name;
  std::filesystem::create_directories(root + "/site/sub");
  std::ofstream(root + "/site/index.html") << "<p>index</p>";
  std::ofstream(root + "/site/sub/app.js") << "run();";
  std::ofstream(root + "/secret") << "outside";

  CefSettings settings;
  CefString(&settings.browser_subprocess_path) = "/bin/false";
  ASSERT_TRUE(CefInitialize(CefMainArgs(), settings, nullptr, nullptr));
  ASSERT_TRUE(CefRegisterSchemeHandlerFactory(
      "https", "my-app.test",
      new demo::FolderSchemeHandlerFactory(root + "/site")));
  struct Case {
    const char* url;
    int status;
    const char* mime_type;
    const char* body;
  };
  const std::string index = demo::WithTimerWatch("<p>index</p>");
  const Case cases[] = {
      // An HTML page gets the timer watch ahead of its own scripts.
      {"https://my-app.test/", 200, "text/html", index.c_str()},
      {"https://my-app.test/sub/app.js", 200, "text/javascript", "run();"},
      {"https://my-app.test/missing.html", 404, "text/plain", "not found\n"},
      {"https://my-app.test/sub", 404, "text/plain", "not found\n"},
      {"https://my-app.test/%2e%2e/secret", 404, "text/plain", "not found\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    cefsim::browser::ResourceRequest request;
    request.url = c.url;
    const cefsim::browser::LoadedResource loaded =
        cefsim::browser::LoadResource(
            cefsim::browser::BrowserProcess::Get()->io_thread(), request);
    EXPECT_EQ(loaded.error, ERR_NONE);
    EXPECT_EQ(loaded.status, c.status);
    EXPECT_EQ(loaded.mime_type, c.mime_type);
    EXPECT_EQ(loaded.body, c.body);
  }
  CefShutdown();
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
}

}  // namespace
