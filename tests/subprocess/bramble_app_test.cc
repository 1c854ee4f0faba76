// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The application object: the command-line switch, the handlers it offers,
// the extension it registers and its reference counting.
#include "app/bramble_app.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cefsim/test_api/counters.h"
#include "cefsim/test_api/render_process.h"
#include "include/cef_command_line.h"

namespace {

int CountArg(CefRefPtr<CefCommandLine> command_line, const std::string& arg) {
  std::vector<CefString> argv;
  command_line->GetArgv(argv);
  int count = 0;
  for (const CefString& a : argv)
    count += a.ToString() == arg;
  return count;
}

TEST(BrambleAppTest, AppendsFileAccessSwitchForEveryProcessType) {
  struct Case {
    const char* process_type;
    std::vector<const char*> argv;
    int expected;
  };
  const Case cases[] = {
      {"", {"exe"}, 1},
      {"renderer", {"exe", "--type=renderer"}, 1},
      {"gpu-process", {"exe", "--type=gpu-process"}, 1},
      {"utility", {"exe", "--type=utility", "--lang=en"}, 1},
      // Already there: appended all the same.
      {"renderer",
       {"exe", "--type=renderer", "--allow-file-access-from-files"},
       2},
  };
  CefRefPtr<bramble_app> app(new bramble_app());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.process_type);
    CefRefPtr<CefCommandLine> command_line =
        CefCommandLine::CreateCommandLine();
    command_line->InitFromArgv(static_cast<int>(c.argv.size()), c.argv.data());
    std::vector<CefString> before;
    command_line->GetArgv(before);

    app->OnBeforeCommandLineProcessing(c.process_type, command_line);

    std::vector<CefString> after;
    command_line->GetArgv(after);
    ASSERT_EQ(after.size(), before.size() + 1);
    for (size_t i = 0; i < before.size(); ++i)
      EXPECT_EQ(after[i], before[i]) << "nothing else is touched";
    EXPECT_TRUE(command_line->HasSwitch("allow-file-access-from-files"));
    EXPECT_EQ(CountArg(command_line, "--allow-file-access-from-files"),
              c.expected);
  }
  app = nullptr;
  EXPECT_EQ(cefsim::LiveObjectCount(), 0);
}

TEST(BrambleAppTest, OffersItselfAsRenderProcessHandlerOnly) {
  CefRefPtr<bramble_app> app(new bramble_app());
  CefRefPtr<CefApp> as_app = app;

  CefRefPtr<CefRenderProcessHandler> first = as_app->GetRenderProcessHandler();
  CefRefPtr<CefRenderProcessHandler> second = as_app->GetRenderProcessHandler();
  EXPECT_EQ(first.get(), static_cast<CefRenderProcessHandler*>(app.get()));
  EXPECT_EQ(second.get(), first.get());
  // Each call handed out a reference of its own.
  first = nullptr;
  second = nullptr;
  as_app = nullptr;
  EXPECT_TRUE(app->HasOneRef());

  EXPECT_EQ(app->GetBrowserProcessHandler(), nullptr);
  EXPECT_EQ(app->GetResourceBundleHandler(), nullptr);
  EXPECT_EQ(app->GetLoadHandler(), nullptr);
}

TEST(BrambleAppTest, DoesNotHandleProcessMessages) {
  CefRefPtr<bramble_app> app(new bramble_app());
  CefRefPtr<CefProcessMessage> message =
      CefProcessMessage::Create("TriggerClientEvent");
  message->GetArgumentList()->SetString(0, "x");
  EXPECT_FALSE(
      app->OnProcessMessageReceived(nullptr, nullptr, PID_BROWSER, message));
  EXPECT_TRUE(message->HasOneRef()) << "no reference kept";
  EXPECT_EQ(message->GetArgumentList()->GetSize(), 1u);
}

std::u16string ReadScriptFile() {
  std::ifstream in(BRAMBLE_SCRIPT_JS, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string bytes = text.str();
  return std::u16string(bytes.begin(), bytes.end());  // ASCII only.
}

TEST(BrambleAppTest, RegistersPageScriptOnWebKitInitialized) {
  CefRefPtr<bramble_app> app(new bramble_app());
  {
    cefsim::RenderProcess process(app);
    process.Start();
    const auto& extensions = process.extensions();
    ASSERT_EQ(extensions.size(), 1u);
    EXPECT_EQ(extensions[0].name.ToString(), "cefExtension");
    const std::u16string code = extensions[0].code.ToString16();
    const std::u16string file = ReadScriptFile();
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(code, file) << "the whole file, nothing more";
    EXPECT_EQ(code[0], u'\n');
    EXPECT_EQ(extensions[0].handler, nullptr);
  }
  app = nullptr;
  EXPECT_EQ(cefsim::LiveObjectCount(), 0);
}

TEST(BrambleAppTest, ReleaseDestroysOnLastReferenceOnly) {
  bramble_app* app = new bramble_app();
  EXPECT_FALSE(app->HasAtLeastOneRef());
  app->AddRef();
  app->AddRef();
  EXPECT_FALSE(app->HasOneRef());
  EXPECT_TRUE(app->HasAtLeastOneRef());
  EXPECT_FALSE(app->Release());
  EXPECT_TRUE(app->HasOneRef());
  // Both bases share the one count.
  CefRenderProcessHandler* handler = app;
  handler->AddRef();
  EXPECT_FALSE(app->HasOneRef());
  EXPECT_FALSE(static_cast<CefApp*>(app)->Release());
  EXPECT_TRUE(handler->Release());  // Destroyed; ASan checks the rest.
}

}  // namespace
