// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Rules of CEF 108's renderer and of Blink that the stand-in follows, each
// with the source it comes from.
#include <cstdio>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "cefsim/renderer/security_origin.h"
#include "cefsim/test_api/browser_ui_thread.h"
#include "cefsim/test_api/counters.h"
#include "cefsim/test_api/render_process.h"
#include "cefsim/test_api/sent_messages.h"
#include "tests/cefsim/test_app.h"
#include "include/cef_process_message.h"
#include "include/cef_task.h"
#include "include/wrapper/cef_helpers.h"
#include "tests/cefsim/test_app.h"

namespace {

using cefsim_test::TestApp;

class RendererRulesTest : public cefsim_test::RenderProcessFixture {};

// Records the first argument's text of every call, or the function's name
// when there is none.
class RecordingHandler : public CefV8Handler {
 public:
  std::vector<std::string> calls;

  bool Execute(const CefString& name,
               CefRefPtr<CefV8Value> object,
               const CefV8ValueList& arguments,
               CefRefPtr<CefV8Value>& retval,
               CefString& exception) override {
    calls.push_back(arguments.empty()
                        ? name.ToString()
                        : arguments[0]->GetStringValue().ToString());
    return true;
  }

  IMPLEMENT_REFCOUNTING(RecordingHandler);
};

// Calls CEF checks with CEF_REQUIRE_RT_RETURN(_VOID) (libcef/renderer/
// thread_util.h): off the render thread they return before doing anything.
// CefFrameImpl::SendProcessMessage does so before it takes the argument
// list, CefFrameImpl::ExecuteOnLocalFrame (ExecuteJavaScript) before it
// runs or queues the script (libcef/renderer/frame_impl.cc), and
// CefRegisterExtension answers false (libcef/renderer/v8_impl.cc).
TEST_F(RendererRulesTest, CallsOffTheRenderThreadAreIgnored) {
  cefsim::SentMessageRecorder recorder;
  process_->Start();
  CefRefPtr<cefsim::Browser> browser = process_->CreateBrowser(0);
  process_->LoadFrame(browser->GetMainFrame(), "https://page.test/");
  CefRefPtr<CefFrame> frame = browser->GetMainFrame();
  process_->ExecuteJavaScript(frame, "var ran = 0;");
  CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create("off");
  message->GetArgumentList()->SetInt(0, 1);
  bool registered = true;
  std::thread([&] {
    frame->SendProcessMessage(PID_BROWSER, message);
    frame->ExecuteJavaScript("++ran;", "", 1);
    registered = CefRegisterExtension("late", "var late = 1;", nullptr);
  }).join();
  EXPECT_TRUE(recorder.Take().empty());
  EXPECT_TRUE(message->IsValid()) << "CEF returns before taking the list";
  EXPECT_EQ("0", process_->ExecuteJavaScript(frame, "String(ran)").value);
  EXPECT_FALSE(registered);
  EXPECT_TRUE(process_->extensions().empty());

  // The same calls on the render thread.
  frame->SendProcessMessage(PID_BROWSER, message);
  EXPECT_EQ(1u, recorder.Take().size());
  EXPECT_FALSE(message->IsValid());
  frame->ExecuteJavaScript("++ran;", "", 1);
  EXPECT_EQ("1", process_->ExecuteJavaScript(frame, "String(ran)").value);
  process_->CloseBrowser(browser);
}

// CefCurrentlyOn asks the thread's task runner (libcef/common/task_impl.cc),
// which CefTaskRunnerImpl::GetTaskRunner (libcef/common/task_runner_impl.cc)
// finds for TID_UI only where content's browser UI thread is initialized: a
// render process has none, so TID_UI is false on every thread there.
// TID_RENDERER's is the render thread's (CefTaskRunnerManager::
// GetRenderTaskRunner), where every handler callback runs (include/internal/
// cef_types.h). A host's CEF_REQUIRE_RENDERER_THREAD() (include/wrapper/
// cef_helpers.h) passes there and nowhere else.
TEST_F(RendererRulesTest, CefCurrentlyOnNamesTheRenderThread) {
  struct Answers {
    bool renderer = false;
    bool ui = true;
  };
  auto ask = [] {
    Answers answers;
    answers.renderer = CefCurrentlyOn(TID_RENDERER);
    answers.ui = CefCurrentlyOn(TID_UI);
    return answers;
  };
  Answers in_webkit_initialized;
  Answers in_context_created;
  app_->on_webkit_initialized = [&] {
    CEF_REQUIRE_RENDERER_THREAD();
    in_webkit_initialized = ask();
  };
  app_->on_context_created = [&](CefRefPtr<CefFrame>, CefRefPtr<CefV8Context>) {
    CEF_REQUIRE_RENDERER_THREAD();
    in_context_created = ask();
  };
  process_->Start();
  CefRefPtr<cefsim::Browser> browser = process_->CreateBrowser(0);
  process_->LoadFrame(browser->GetMainFrame(), "https://page.test/");
  ASSERT_TRUE(browser->GetMainFrame()->GetV8Context());
  Answers elsewhere{true, true};
  std::thread([&] { elsewhere = ask(); }).join();
  EXPECT_TRUE(in_webkit_initialized.renderer);
  EXPECT_FALSE(in_webkit_initialized.ui) << "no UI thread in a renderer";
  EXPECT_TRUE(in_context_created.renderer);
  EXPECT_FALSE(in_context_created.ui);
  EXPECT_FALSE(elsewhere.renderer);
  EXPECT_FALSE(elsewhere.ui);
  {
    // A test playing the browser process too gives this thread its UI.
    cefsim::ScopedBrowserUiThread ui_thread;
    EXPECT_TRUE(CefCurrentlyOn(TID_UI));
    EXPECT_TRUE(CefCurrentlyOn(TID_RENDERER));
    std::thread([&] { elsewhere = ask(); }).join();
    EXPECT_FALSE(elsewhere.ui);
  }
  EXPECT_FALSE(CefCurrentlyOn(TID_UI));
  process_->CloseBrowser(browser);

  // Once the render process is gone this thread is a browser process's
  // main thread again, as the host kit's tests have it.
  browser = nullptr;
  app_->on_webkit_initialized = nullptr;
  app_->on_context_created = nullptr;
  process_.reset();
  EXPECT_TRUE(CefCurrentlyOn(TID_UI));
  EXPECT_FALSE(CefCurrentlyOn(TID_RENDERER));
}

// Blink, third_party/blink/renderer/bindings/core/v8/script_controller.cc,
// ScriptController::RegisterExtensionIfNeeded: an extension whose name is
// registered already is dropped; libcef/renderer/v8_impl.cc's
// CefRegisterExtension answers true either way.
TEST_F(RendererRulesTest, ExtensionNameRegisteredTwiceKeepsTheFirstCode) {
  app_->on_webkit_initialized = [] {
    EXPECT_TRUE(CefRegisterExtension("ext", "var which = 'first';", nullptr));
    EXPECT_TRUE(CefRegisterExtension("ext", "var which = 'second';", nullptr));
    EXPECT_TRUE(CefRegisterExtension("other", "var other = which;", nullptr));
  };
  process_->Start();
  ASSERT_EQ(2u, process_->extensions().size());
  CefRefPtr<cefsim::Browser> browser = process_->CreateBrowser(0);
  process_->LoadFrame(browser->GetMainFrame(), "https://page.test/");
  EXPECT_EQ("first,first", process_
                               ->ExecuteJavaScript(browser->GetMainFrame(),
                                                   "[which, other].join()")
                               .value);
  process_->CloseBrowser(browser);
}

// Blink, third_party/blink/renderer/bindings/core/v8/local_window_proxy.cc,
// LocalWindowProxy::DisposeContext, enters the context (ScriptState::Scope)
// before the embedder's WillReleaseScriptContext; CEF's (libcef/renderer/
// render_frame_observer.cc) runs the handler under a CefScriptForbiddenScope.
// So the released context is the current one and values can be made in it,
// while libcef/renderer/v8_impl.cc's CefV8ContextImpl gives nothing from
// GetGlobal, Enter, Exit and Eval, nor from GetFrame and GetBrowser
// (GetWebFrame). ExecuteFunction goes through blink_glue::CallV8Function to
// V8ScriptRunner::CallFunction, which throws "Script execution is
// forbidden." instead of calling; ExecuteJavaScript's script meets the same
// in V8ScriptRunner::RunCompiledScript.
TEST_F(RendererRulesTest,
       OnContextReleasedRunsInTheContextWithScriptForbidden) {
  CefRefPtr<RecordingHandler> recorder = new RecordingHandler();
  app_->on_context_created = [&](CefRefPtr<CefFrame>,
                                 CefRefPtr<CefV8Context> context) {
    context->GetGlobal()->SetValue(
        "record", CefV8Value::CreateFunction("record", recorder.get()),
        V8_PROPERTY_ATTRIBUTE_NONE);
  };
  process_->Start();
  CefRefPtr<cefsim::Browser> browser = process_->CreateBrowser(0);
  CefRefPtr<CefFrame> frame = browser->GetMainFrame();
  process_->LoadFrame(frame, "https://a.test/");
  process_->ExecuteJavaScript(
      frame, "var marker = 'a'; function pageFunction() { record('page'); }");
  CefRefPtr<CefV8Context> old_context = frame->GetV8Context();
  ASSERT_TRUE(old_context->Enter());
  CefRefPtr<CefV8Value> page_function =
      old_context->GetGlobal()->GetValue("pageFunction");
  CefRefPtr<CefV8Value> native_function =
      old_context->GetGlobal()->GetValue("record");
  // Outside the release both calls reach the handler.
  EXPECT_TRUE(page_function->ExecuteFunction(nullptr, {}));
  EXPECT_TRUE(native_function->ExecuteFunction(
      nullptr, {CefV8Value::CreateString("native")}));
  ASSERT_TRUE(old_context->Exit());
  ASSERT_EQ((std::vector<std::string>{"page", "native"}), recorder->calls);
  recorder->calls.clear();

  std::vector<std::string> refused;
  std::vector<std::string> allowed;
  std::vector<std::string> call_exceptions;
  app_->on_context_released = [&](CefRefPtr<CefFrame> released_frame,
                                  CefRefPtr<CefV8Context> context) {
    EXPECT_EQ(frame.get(), released_frame.get()) << "CEF passes the frame";
    EXPECT_TRUE(context->IsValid());
    CefRefPtr<CefV8Context> current = CefV8Context::GetCurrentContext();
    if (current && current->IsSame(context))
      allowed.push_back("current");
    CefRefPtr<CefV8Value> made = CefV8Value::CreateObject(nullptr, nullptr);
    if (made && made->IsObject() &&
        made->SetValue("k", CefV8Value::CreateInt(1),
                       V8_PROPERTY_ATTRIBUTE_NONE)) {
      allowed.push_back("CreateObject");
    }
    if (context->GetGlobal())
      refused.push_back("GetGlobal");
    CefRefPtr<CefV8Value> retval;
    CefRefPtr<CefV8Exception> exception;
    if (context->Eval("marker", "", 1, retval, exception) || retval)
      refused.push_back("Eval");
    if (context->GetFrame())
      refused.push_back("GetFrame");
    if (context->GetBrowser())
      refused.push_back("GetBrowser");
    if (context->Enter()) {
      refused.push_back("Enter");
      context->Exit();
    }
    // Blink's scope, not the handler, entered it: Exit is refused too.
    if (context->Exit())
      refused.push_back("Exit");
    for (const CefRefPtr<CefV8Value>& function :
         {page_function, native_function}) {
      if (function->ExecuteFunction(nullptr, {CefV8Value::CreateString("x")}))
        refused.push_back("ExecuteFunction");
      call_exceptions.push_back(
          function->HasException()
              ? function->GetException()->GetMessage().ToString()
              : "no exception");
    }
    released_frame->ExecuteJavaScript("record('ExecuteJavaScript')", "", 1);
  };
  process_->LoadFrame(frame, "https://b.test/");
  EXPECT_EQ(1, app_->CallCount("OnContextReleased"));
  EXPECT_EQ((std::vector<std::string>{"current", "CreateObject"}), allowed);
  EXPECT_TRUE(refused.empty()) << ::testing::PrintToString(refused);
  EXPECT_EQ((std::vector<std::string>{
                "Uncaught Error: Script execution is forbidden.",
                "Uncaught Error: Script execution is forbidden."}),
            call_exceptions);
  EXPECT_TRUE(recorder->calls.empty())
      << ::testing::PrintToString(recorder->calls);
  EXPECT_FALSE(CefV8Context::InContext()) << "the scope ended with the call";

  // Outside the release the new context answers as usual.
  app_->on_context_released = nullptr;
  CefRefPtr<CefV8Context> context = frame->GetV8Context();
  EXPECT_TRUE(context->GetGlobal());
  EXPECT_EQ(frame.get(), context->GetFrame().get());
  process_->ExecuteJavaScript(frame, "record('after')");
  EXPECT_EQ(std::vector<std::string>{"after"}, recorder->calls);
  page_function = nullptr;
  native_function = nullptr;
  process_->CloseBrowser(browser);
}

// Blink, third_party/blink/renderer/bindings/core/v8/
// window_proxy_manager.cc, WindowProxyManager::ClearForNavigation and
// ClearForClose: the main world's window proxy first, then each isolated
// world's.
TEST_F(RendererRulesTest, TheMainWorldIsReleasedBeforeIsolatedWorlds) {
  process_->Start();
  CefRefPtr<cefsim::Browser> browser = process_->CreateBrowser(0);
  CefRefPtr<CefFrame> frame = browser->GetMainFrame();
  std::vector<std::pair<std::string, CefRefPtr<CefV8Context>>> worlds;
  std::vector<std::string> released;
  app_->on_context_released = [&](CefRefPtr<CefFrame>,
                                  CefRefPtr<CefV8Context> context) {
    for (const auto& world : worlds) {
      if (world.second->IsSame(context))
        released.push_back(world.first);
    }
  };
  auto open_worlds = [&] {
    worlds.clear();
    released.clear();
    // Isolated worlds made before the main world's context, and not in id
    // order.
    worlds.push_back({"world 7", process_->GetIsolatedWorldContext(frame, 7)});
    worlds.push_back({"world 3", process_->GetIsolatedWorldContext(frame, 3)});
    worlds.push_back({"main", frame->GetV8Context()});
    for (const auto& world : worlds)
      ASSERT_TRUE(world.second) << world.first;
  };
  const std::vector<std::string> kOrder = {"main", "world 7", "world 3"};

  process_->LoadFrame(frame, "https://page.test/");
  open_worlds();
  process_->LoadFrame(frame, "https://page.test/next");
  EXPECT_EQ(kOrder, released) << "navigation";

  open_worlds();
  process_->CloseBrowser(browser);
  EXPECT_EQ(kOrder, released) << "close";
  worlds.clear();
}

// Blink, third_party/blink/renderer/bindings/core/v8/local_window_proxy.cc,
// UpdateSecurityOrigin: a context's security token is its origin
// (platform/weborigin/security_origin.cc, SecurityOrigin::ToTokenForFastCheck
// and BuildRawString: scheme, host, port), so frames of one site but
// different origins do not reach each other's globals. A null token (V8's
// full access check) where the origin serializes as null
// (SerializesAsNull): opaque, or a file: origin whose access to local
// origins is blocked, as DocumentLoader::CalculateOrigin blocks it unless
// WebPreferences.allow_file_access_from_file_urls. A file: origin's token
// keeps its host; ToString gives "file://" for all of them.
TEST(SecurityTokenTest, IsTheOriginOfTheUrl) {
  using cefsim::internal::FileAccess;
  const struct {
    const char* url;
    const char* token;          // File access allowed.
    const char* token_blocked;  // Blocked, the default.
    const char* serialized;     // Allowed.
  } kCases[] = {
      {"https://page.test/", "https://page.test", "https://page.test",
       "https://page.test"},
      {"https://Page.TEST/a/b?q#f", "https://page.test", "https://page.test",
       "https://page.test"},
      {"https://page.test:443/", "https://page.test", "https://page.test",
       "https://page.test"},
      {"https://page.test:8443/x", "https://page.test:8443",
       "https://page.test:8443", "https://page.test:8443"},
      {"http://page.test:80", "http://page.test", "http://page.test",
       "http://page.test"},
      {"https://user:pw@a.page.test/", "https://a.page.test",
       "https://a.page.test", "https://a.page.test"},
      {"HTTPS://b.page.test", "https://b.page.test", "https://b.page.test",
       "https://b.page.test"},
      {"file:///page.html", "file://", "", "file://"},
      {"file:///other/page.html", "file://", "", "file://"},
      {"file://pages.localhost/page.html", "file://pages.localhost", "",
       "file://"},
      {"file://Pages.LOCALHOST/x", "file://pages.localhost", "", "file://"},
      {"about:blank", "", "", "null"},
      {"data:text/html,x", "", "", "null"},
      {"", "", "", "null"},
      {"no-scheme", "", "", "null"},
      // A scheme starts with a letter (url/url_canon_etc.cc,
      // CanonicalizeScheme); Chromium's URL is invalid otherwise, its origin
      // opaque.
      {"1http://page.test/", "", "", "null"},
      {"+https://page.test/", "", "", "null"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(c.token, cefsim::internal::SecurityTokenForUrl(
                           c.url, FileAccess::kAllowed));
    EXPECT_EQ(c.token_blocked, cefsim::internal::SecurityTokenForUrl(
                                   c.url, FileAccess::kBlocked));
    EXPECT_EQ(c.serialized, cefsim::internal::SerializedOriginForUrl(
                                c.url, FileAccess::kAllowed));
    const std::string blocked =
        cefsim::internal::SerializedOriginForUrl(c.url, FileAccess::kBlocked);
    EXPECT_EQ(*c.token_blocked ? std::string(c.serialized) : "null", blocked);
  }
}

// What a refused access throws: Blink's failed-access-check callback
// (V8Initializer, BindingSecurity::FailedAccessCheckFor) throws a
// SecurityError DOMException with the accessing frame's origin (ToString),
// not V8's own TypeError. The browser's WebPreferences decide file: origins.
TEST_F(RendererRulesTest, OnlySameOriginFramesReachEachOther) {
  const struct {
    const char* main_url;
    const char* sub_url;
    bool file_access;
    const char* read;  // What the sub-frame's read of parent.secret gives.
  } kCases[] = {
      {"https://page.test/", "https://page.test/sub", false, "7"},
      {"https://a.page.test/", "https://b.page.test/", false,
       "SecurityError|18|DOMException Error|Blocked a frame with origin "
       "\"https://b.page.test\" from accessing a cross-origin frame."},
      {"https://page.test/", "http://page.test/", false,
       "SecurityError|18|DOMException Error|Blocked a frame with origin "
       "\"http://page.test\" from accessing a cross-origin frame."},
      {"https://page.test/", "https://page.test:8443/", true,
       "SecurityError|18|DOMException Error|Blocked a frame with origin "
       "\"https://page.test:8443\" from accessing a cross-origin frame."},
      {"file:///main.html", "file:///sub.html", true, "7"},
      {"file://pages.localhost/main.html", "file://pages.localhost/sub.html",
       true, "7"},
      {"file://pages.localhost/main.html", "file:///sub.html", true,
       "SecurityError|18|DOMException Error|Blocked a frame with origin "
       "\"file://\" from accessing a cross-origin frame."},
      {"file:///main.html", "file:///sub.html", false,
       "SecurityError|18|DOMException Error|Blocked a frame with origin "
       "\"null\" from accessing a cross-origin frame."},
      {"data:text/html,a", "data:text/html,b", true,
       "SecurityError|18|DOMException Error|Blocked a frame with origin "
       "\"null\" from accessing a cross-origin frame."},
  };
  process_->Start();
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.main_url) + " / " + c.sub_url +
                 (c.file_access ? ", file access allowed" : ""));
    cefsim::WebPreferences preferences;
    preferences.allow_file_access_from_file_urls = c.file_access;
    CefRefPtr<cefsim::Browser> browser =
        process_->CreateBrowser(1, cefsim::MainFrame::kLocal, preferences);
    process_->LoadFrame(browser->frames()[0], c.main_url);
    process_->LoadFrame(browser->frames()[1], c.sub_url);
    process_->ExecuteJavaScript(browser->frames()[0], "var secret = 7;");
    const cefsim::ScriptResult read = process_->ExecuteJavaScript(
        browser->frames()[1],
        "try { String(parent.secret) } catch (e) {"
        "  [e.name, e.code, e.constructor.name + ' ' +"
        "   (e instanceof Error ? 'Error' : 'not an Error'), e.message]"
        "      .join('|')"
        "}");
    EXPECT_TRUE(read.ok) << read.exception;
    EXPECT_EQ(c.read, read.value);
    process_->CloseBrowser(browser);
  }
}

// libcef/renderer/frame_impl.cc, CefFrameImpl::SendJavaScript: the script
// runs through WebLocalFrame::ExecuteScript and its result is dropped, so no
// page code (a toString) runs after it.
TEST_F(RendererRulesTest, ExecuteJavaScriptNeverLooksAtTheResult) {
  process_->Start();
  CefRefPtr<cefsim::Browser> browser = process_->CreateBrowser(0);
  CefRefPtr<cefsim::Frame> frame = browser->main_frame();
  process_->LoadFrame(frame, "https://page.test/");
  frame->ExecuteJavaScript(
      "var texts = 0; ({toString() { ++texts; return 'made'; }})", "", 1);
  EXPECT_TRUE(frame->last_script_result().ok);
  EXPECT_EQ("", frame->last_script_result().value);
  // A test that asks for the text gets it, and pays the toString.
  EXPECT_EQ("0", frame->EvaluateScript("String(texts)", "", 1).value);
  EXPECT_EQ(
      "made",
      frame->EvaluateScript("({toString() { ++texts; return 'made'; }})", "", 1)
          .value);
  EXPECT_EQ("1", frame->EvaluateScript("String(texts)", "", 1).value);
  process_->CloseBrowser(browser);
}

// Blink, third_party/blink/renderer/bindings/core/v8/local_window_proxy.cc,
// CreateContext: CHECK(!context.IsEmpty()). V8 gives no context when an
// extension named in it throws or does not parse, and the render process
// ends before OnContextCreated, when the first context is made.
TEST(FailingExtensionTest, EndsTheRenderProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const char* broken : {"throw new Error('ext failed');", "let x = ;"}) {
    SCOPED_TRACE(broken);
    EXPECT_DEATH(
        {
          CefRefPtr<TestApp> app = new TestApp();
          app->on_webkit_initialized = [broken] {
            CefRegisterExtension("fine", "var fine = 1;", nullptr);
            CefRegisterExtension("broken", broken, nullptr);
          };
          cefsim::RenderProcess process(app);
          process.Start();
          CefRefPtr<cefsim::Browser> browser = process.CreateBrowser(0);
          process.LoadFrame(browser->GetMainFrame(), "https://page.test/");
          std::fprintf(stderr, "the page loaded: no context yet\n");
          browser->GetMainFrame()->ExecuteJavaScript("1", "", 1);
        },
        "the page loaded: no context yet\n.*"
        "Check failed: !context.IsEmpty\\(\\)");
  }
}

// libcef/renderer/v8_impl.cc, CefV8ValueImpl::GetValue: the read runs under
// a verbose TryCatch, so V8 reports the exception, and Blink
// (third_party/blink/renderer/bindings/core/v8/v8_initializer.cc,
// MessageHandlerInMainThread) dispatches it as the window's error event at
// once: the page's onerror runs before GetValue returns. An error thrown by
// onerror itself raises no second event.
TEST_F(RendererRulesTest, ThrowingReadRunsOnerrorBeforeGetValueReturns) {
  process_->Start();
  CefRefPtr<cefsim::Browser> browser = process_->CreateBrowser(0);
  CefRefPtr<cefsim::Frame> frame = browser->main_frame();
  process_->LoadFrame(frame, "https://page.test/");
  CefRefPtr<CefV8Context> context = frame->GetV8Context();
  CefRefPtr<CefV8Value> retval;
  CefRefPtr<CefV8Exception> exception;
  ASSERT_TRUE(context->Eval(
      "var seen = [];"
      "onerror = (message, url, line, column, error) => {"
      "  seen.push([message, line, error && error.message].join('|'));"
      "  throw new Error('from onerror');"
      "};"
      "var a = [1];"
      "Object.defineProperty(a, 1, {get() { throw new Error('boom'); }});"
      "a",
      "https://page.test/a.js", 1, retval, exception));
  ASSERT_TRUE(context->Enter());
  EXPECT_EQ(nullptr, retval->GetValue(1));
  EXPECT_TRUE(retval->HasException());
  CefRefPtr<CefV8Value> seen = context->GetGlobal()->GetValue("seen");
  ASSERT_TRUE(seen && seen->IsArray());
  ASSERT_EQ(1, seen->GetArrayLength()) << "no event for onerror's own error";
  EXPECT_EQ("Uncaught Error: boom|1|boom",
            seen->GetValue(0)->GetStringValue().ToString());
  EXPECT_TRUE(context->Exit());

  // An uncaught page error fires it too; without onerror nothing runs.
  EXPECT_FALSE(
      process_->ExecuteJavaScript(frame, "throw new Error('page')").ok);
  EXPECT_EQ("2",
            process_->ExecuteJavaScript(frame, "String(seen.length)").value);
  process_->ExecuteJavaScript(frame, "onerror = null;");
  EXPECT_FALSE(process_->ExecuteJavaScript(frame, "throw 1").ok);
  EXPECT_EQ("2",
            process_->ExecuteJavaScript(frame, "String(seen.length)").value);
  process_->CloseBrowser(browser);
}

// Contexts are made lazily. libcef/renderer/frame_impl.cc:
// ExecuteOnLocalFrame queues ExecuteJavaScript until the frame's first
// context exists (context_created_), and MaybeInitializeScriptContext makes
// one only for what is queued, once the load committed ("a script context
// may never be created for a frame that doesn't contain JS code");
// OnContextCreated runs the queue after the handler. GetV8Context asks
// Blink for MainWorldScriptContext, which makes the context.
TEST_F(RendererRulesTest, ContextsAreMadeLazilyAndEarlyScriptsWait) {
  std::vector<std::string> order;
  app_->on_context_created = [&](CefRefPtr<CefFrame> frame,
                                 CefRefPtr<CefV8Context> context) {
    order.push_back("OnContextCreated " + frame->GetName().ToString());
    context->GetGlobal()->SetValue("fromHandler", CefV8Value::CreateInt(1),
                                   V8_PROPERTY_ATTRIBUTE_NONE);
  };
  process_->Start();
  CefRefPtr<cefsim::Browser> browser = process_->CreateBrowser(1);
  CefRefPtr<cefsim::Frame> main = browser->main_frame();
  CefRefPtr<cefsim::Frame> sub = browser->frames()[1];

  // Sent before there is a document: queued, not refused.
  sub->ExecuteJavaScript("var early = typeof fromHandler;", "early.js", 1);
  EXPECT_EQ(1u, sub->queued_script_count());
  EXPECT_EQ(nullptr, sub->GetV8Context());

  // A page without script gets no context until one is asked for.
  process_->LoadFrame(main, "https://page.test/");
  EXPECT_TRUE(order.empty());
  // The queued script makes the sub-frame's context on load, after
  // OnContextCreated.
  process_->LoadFrame(sub, "https://page.test/sub");
  // An unnamed frame's CefFrame::GetName() is Blink's unique name.
  EXPECT_EQ(
      std::vector<std::string>{
          "OnContextCreated <!--framePath //<!--frame0-->-->"},
      order);
  EXPECT_EQ(0u, sub->queued_script_count());
  EXPECT_EQ("number", process_->ExecuteJavaScript(sub, "early").value);

  EXPECT_NE(nullptr, main->GetV8Context());
  EXPECT_EQ(2u, order.size());
  // Once a frame had a context, later scripts run at once, also in a new
  // document.
  process_->LoadFrame(sub, "https://page.test/next");
  sub->ExecuteJavaScript("var late = 1;", "", 1);
  EXPECT_EQ(0u, sub->queued_script_count());
  EXPECT_EQ(3u, order.size());
  process_->CloseBrowser(browser);
}

// libcef/renderer/render_frame_observer.cc, DidCreateScriptContext: CEF
// calls OnContextCreated for the context of every world (no world_id test),
// and Blink names the registered extensions for every world's context
// (LocalWindowProxy::CreateContext); WillReleaseScriptContext likewise
// reports each world's release.
TEST_F(RendererRulesTest, IsolatedWorldsGetExtensionsAndOnContextCreated) {
  app_->on_webkit_initialized = [] {
    CefRegisterExtension("ext", "var installed = 'yes';", nullptr);
  };
  std::vector<CefRefPtr<CefV8Context>> created;
  app_->on_context_created = [&](CefRefPtr<CefFrame>,
                                 CefRefPtr<CefV8Context> context) {
    created.push_back(context);
  };
  process_->Start();
  CefRefPtr<cefsim::Browser> browser = process_->CreateBrowser(0);
  CefRefPtr<cefsim::Frame> frame = browser->main_frame();
  process_->LoadFrame(frame, "https://page.test/");
  EXPECT_EQ(nullptr, process_->GetIsolatedWorldContext(frame, 0));
  CefRefPtr<CefV8Context> main_world = frame->GetV8Context();
  CefRefPtr<CefV8Context> isolated =
      process_->GetIsolatedWorldContext(frame, 7);
  ASSERT_TRUE(isolated);
  EXPECT_TRUE(isolated->IsSame(process_->GetIsolatedWorldContext(frame, 7)));
  ASSERT_EQ(2u, created.size());
  EXPECT_TRUE(created[1]->IsSame(isolated));
  EXPECT_FALSE(isolated->IsSame(main_world));
  EXPECT_EQ(frame.get(), isolated->GetFrame().get());
  EXPECT_TRUE(frame->GetV8Context()->IsSame(main_world)) << "main world";

  CefRefPtr<CefV8Value> retval;
  CefRefPtr<CefV8Exception> exception;
  ASSERT_TRUE(
      isolated->Eval("var mine = 1; installed", "", 1, retval, exception));
  EXPECT_EQ("yes", retval->GetStringValue().ToString());
  // Worlds share the document, not their globals.
  EXPECT_EQ(
      "undefined,yes",
      process_->ExecuteJavaScript(frame, "[typeof mine, installed]").value);
  created.clear();

  process_->LoadFrame(frame, "https://page.test/next");
  EXPECT_EQ(2, app_->CallCount("OnContextReleased"));
  EXPECT_FALSE(isolated->IsValid());
  EXPECT_FALSE(main_world->IsValid());
  process_->CloseBrowser(browser);
}

// libcef_dll's wrappers: every CefV8Value libcef hands out is wrapped on
// both sides (CefCppToCRefCounted::Wrap in libcef_dll/cpptoc/
// cpptoc_ref_counted.h, CefCToCppRefCounted::Wrap in libcef_dll/ctocpp/
// ctocpp_ref_counted.h) until the application lets go, and a string leaves
// as a cef_string_userfree_t that CefV8ValueCToCpp::GetStringValue
// (libcef_dll/ctocpp/v8value_ctocpp.cc) attaches to the CefString it
// returns (AttachToUserFree, include/internal/cef_string_wrappers.h).
TEST_F(RendererRulesTest, ValuesCrossTheWrapperLayerBothWays) {
  process_->Start();
  CefRefPtr<cefsim::Browser> browser = process_->CreateBrowser(0);
  process_->LoadFrame(browser->GetMainFrame(), "https://page.test/");
  CefRefPtr<CefV8Context> context = browser->GetMainFrame()->GetV8Context();
  ASSERT_TRUE(context->Enter());
  const int before = cefsim::LiveWrapperCount();
  {
    CefRefPtr<CefV8Value> made = CefV8Value::CreateString(u"x\xD800y");
    CefRefPtr<CefV8Value> global = context->GetGlobal();
    EXPECT_EQ(before + 4, cefsim::LiveWrapperCount());
    CefRefPtr<CefV8Value> copy = made;
    EXPECT_EQ(before + 4, cefsim::LiveWrapperCount()) << "one per value";
    // The text arrives whole through the userfree string; empty stays empty.
    EXPECT_EQ(u"x\xD800y", made->GetStringValue().ToString16());
    EXPECT_TRUE(CefV8Value::CreateString("")->GetStringValue().empty());
    EXPECT_TRUE(CefV8Value::CreateInt(1)->GetStringValue().empty());
    EXPECT_EQ(before + 4, cefsim::LiveWrapperCount());
  }
  EXPECT_EQ(before, cefsim::LiveWrapperCount());
  EXPECT_TRUE(context->Exit());
  process_->CloseBrowser(browser);
}

// V8 calls message listeners in the order they were added: Blink's when the
// isolate is made (V8Initializer::InitializeMainThread, whose
// MessageHandlerInMainThread fires the window's error event), CEF's in
// OnWebKitInitialized (CefV8IsolateManager::SetUncaughtExceptionStackSize,
// MessageListenerCallbackImpl in libcef/renderer/v8_impl.cc). So the page's
// listeners, those addEventListener added and the onerror handler in the
// order they were added (ExecutionContext::DispatchErrorEvent,
// EventTarget::FireEventListeners), run before OnUncaughtException. A
// cancelled event (onerror returning true, OnErrorEventHandler; or
// preventDefault) stays off the console (ExceptionThrown) only; CEF hears of
// it either way. What a listener throws raises no event of its own and goes
// to the console after the first error (pending_exceptions_), while CEF's
// listener hears of it at once.
TEST_F(RendererRulesTest, PageErrorHandlingRunsBeforeOnUncaughtException) {
  std::vector<std::string> order;
  CefRefPtr<RecordingHandler> page = new RecordingHandler();
  app_->on_context_created = [&](CefRefPtr<CefFrame>,
                                 CefRefPtr<CefV8Context> context) {
    context->GetGlobal()->SetValue(
        "report", CefV8Value::CreateFunction("report", page.get()),
        V8_PROPERTY_ATTRIBUTE_NONE);
  };
  app_->on_uncaught_exception = [&](CefRefPtr<CefV8Exception> exception,
                                    CefRefPtr<CefV8StackTrace>) {
    order.insert(order.end(), page->calls.begin(), page->calls.end());
    page->calls.clear();
    order.push_back("OnUncaughtException " +
                    exception->GetMessage().ToString());
  };
  process_->set_uncaught_exception_observer(
      [&](CefRefPtr<CefFrame>, CefRefPtr<CefV8Exception> exception) {
        order.insert(order.end(), page->calls.begin(), page->calls.end());
        page->calls.clear();
        order.push_back("console " + exception->GetMessage().ToString());
      });
  process_->set_uncaught_exception_stack_size(4);
  process_->Start();
  CefRefPtr<cefsim::Browser> browser = process_->CreateBrowser(0);
  CefRefPtr<cefsim::Frame> frame = browser->main_frame();
  process_->LoadFrame(frame, "https://page.test/");
  ASSERT_TRUE(process_
                  ->ExecuteJavaScript(
                      frame,
                      "var cancel = false;"
                      "addEventListener('error', e => report(['first',"
                      "  e.type, e.message, e.filename, e.lineno, e.colno,"
                      "  e.error && e.error.message, this === window,"
                      "  e.defaultPrevented].join(' ')));"
                      "onerror = (message, source, line, column, error) => {"
                      "  report(['onerror', message, source, line, column,"
                      "    error && error.message].join(' '));"
                      "  return cancel;"
                      "};"
                      "var listener = {handleEvent(e) {"
                      "  report('object ' + (this === listener)); }};"
                      "addEventListener('error', listener);"
                      "addEventListener('error', listener);"
                      "addEventListener('error', () => report('once'),"
                      "  {once: true});"
                      "addEventListener('load', () => report('load'));")
                  .ok);

  const struct {
    const char* label;
    const char* before;  // Run first; throws nothing.
    const char* thrower;
    std::vector<std::string> order;
  } kSteps[] = {
      {"every listener in the order added, then the console, then CEF",
       "",
       "\n  throw new Error('a');",
       {"first error Uncaught Error: a https://page.test/e.js 2 3 a true false",
        "onerror Uncaught Error: a https://page.test/e.js 2 3 a", "object true",
        "once", "console Uncaught Error: a",
        "OnUncaughtException Uncaught Error: a"}},
      {"a once listener hears one event",
       "",
       "throw new Error('b');",
       {"first error Uncaught Error: b https://page.test/e.js 1 1 b true false",
        "onerror Uncaught Error: b https://page.test/e.js 1 1 b", "object true",
        "console Uncaught Error: b", "OnUncaughtException Uncaught Error: b"}},
      {"onerror returning true keeps it off the console only",
       "cancel = true; removeEventListener('error', listener);",
       "throw 'c';",
       {"first error Uncaught c https://page.test/e.js 1 1  true false",
        "onerror Uncaught c https://page.test/e.js 1 1 ",
        "OnUncaughtException Uncaught c"}},
      {"onerror set again keeps its place; preventDefault cancels too",
       "onerror = null; onerror = () => report('onerror again');"
       "addEventListener('error', e => { e.preventDefault();"
       "  report('prevented ' + e.defaultPrevented); });",
       "throw new Error('d');",
       {"first error Uncaught Error: d https://page.test/e.js 1 1 d true false",
        "onerror again", "prevented true",
        "OnUncaughtException Uncaught Error: d"}},
      {"a listener's own error: no second event, its console entry after",
       "onerror = () => { report('onerror throws');"
       "  throw new Error('inner'); };",
       "throw new Error('e');",
       {"first error Uncaught Error: e https://page.test/e.js 1 1 e true false",
        "onerror throws", "OnUncaughtException Uncaught Error: inner",
        "prevented true", "console Uncaught Error: inner",
        "OnUncaughtException Uncaught Error: e"}},
  };
  for (const auto& step : kSteps) {
    SCOPED_TRACE(step.label);
    order.clear();
    if (*step.before)
      ASSERT_TRUE(process_->ExecuteJavaScript(frame, step.before).ok);
    page->calls.clear();
    frame->ExecuteJavaScript(step.thrower, "https://page.test/e.js", 1);
    EXPECT_FALSE(frame->last_script_result().ok);
    EXPECT_EQ(step.order, order);
  }
  process_->set_uncaught_exception_observer(nullptr);
  process_->CloseBrowser(browser);
}

// libcef/renderer/v8_impl.cc, ExtensionWrapper::GetNativeFunctionTemplate:
// each `native function NAME();` an extension's code declares becomes a
// function that calls the handler registered with the extension as NAME
// (FunctionCallbackImpl): with the call's arguments and `this`, giving its
// retval, or throwing its exception text as an Error. Each render process's
// registration brings its own handler.
class NativeHandler : public CefV8Handler {
 public:
  explicit NativeHandler(int factor) : factor_(factor) {}
  std::vector<std::string> names;

  bool Execute(const CefString& name,
               CefRefPtr<CefV8Value> object,
               const CefV8ValueList& arguments,
               CefRefPtr<CefV8Value>& retval,
               CefString& exception) override {
    names.push_back(name.ToString());
    if (name == "fail") {
      exception = "native failure";
    } else if (name == "times" && arguments.size() == 1 &&
               arguments[0]->IsInt() && object && object->IsObject()) {
      retval = CefV8Value::CreateInt(arguments[0]->GetIntValue() * factor_ +
                                     object->GetValue("base")->GetIntValue());
    }
    return true;
  }

 private:
  const int factor_;
  IMPLEMENT_REFCOUNTING(NativeHandler);
};

const char kNativeExtension[] =
    "var ext = {base: 0};"
    "(function() {"
    "  native function times();"
    "  native function fail();"
    "  ext.times = times;"
    "  ext.fail = fail;"
    "})();";

TEST_F(RendererRulesTest, ExtensionNativeFunctionsCallTheirHandler) {
  for (const int factor : {2, 3}) {
    SCOPED_TRACE("factor " + std::to_string(factor));
    CefRefPtr<NativeHandler> handler = new NativeHandler(factor);
    app_->on_webkit_initialized = [&] {
      EXPECT_TRUE(
          CefRegisterExtension("v8/native", kNativeExtension, handler.get()));
    };
    process_->Start();
    CefRefPtr<cefsim::Browser> browser = process_->CreateBrowser(1);
    for (const CefRefPtr<cefsim::Frame>& frame : browser->frames()) {
      process_->LoadFrame(frame, "https://page.test/");
      EXPECT_EQ(
          std::to_string(21 * factor + 1),
          process_
              ->ExecuteJavaScript(frame, "ext.base = 1; String(ext.times(21))")
              .value);
      EXPECT_EQ("Error: native failure",
                process_
                    ->ExecuteJavaScript(
                        frame, "try { ext.fail() } catch (e) { String(e) }")
                    .value);
      EXPECT_EQ(
          "undefined",
          process_->ExecuteJavaScript(frame, "String(ext.times('x'))").value);
    }
    EXPECT_EQ((std::vector<std::string>{"times", "fail", "times", "times",
                                        "fail", "times"}),
              handler->names);
    process_->CloseBrowser(browser);
    // A new render process: the extension is registered again.
    app_->on_webkit_initialized = nullptr;
    browser = nullptr;
    process_.reset();
    process_ = std::make_unique<cefsim::RenderProcess>(app_);
  }
}

// Without a handler CEF's GetNativeFunctionTemplate gives V8 no template,
// and V8 dereferences it: the render process ends. The stand-in ends it too,
// saying why.
TEST(NativeFunctionWithoutHandlerTest, EndsTheRenderProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        CefRefPtr<TestApp> app = new TestApp();
        app->on_webkit_initialized = [] {
          CefRegisterExtension("v8/native", kNativeExtension, nullptr);
        };
        cefsim::RenderProcess process(app);
        process.Start();
        CefRefPtr<cefsim::Browser> browser = process.CreateBrowser(0);
        process.LoadFrame(browser->GetMainFrame(), "https://page.test/");
        browser->GetMainFrame()->GetV8Context();
      },
      "extension \"v8/native\" declares native function times but was "
      "registered without a handler");
}

// libcef/renderer/frame_impl.cc, CefFrameImpl::SendJavaScript (CEF 108):
// the script goes to Blink as a WebScriptSource of code and URL only, so
// whatever start line the host gives, queued or run at once, its lines
// count from 1 in every report of its errors.
TEST_F(RendererRulesTest, ExecuteJavaScriptCountsLinesFromOne) {
  std::vector<int> lines;
  app_->on_uncaught_exception = [&](CefRefPtr<CefV8Exception> exception,
                                    CefRefPtr<CefV8StackTrace> trace) {
    lines.push_back(exception->GetLineNumber());
    lines.push_back(
        trace->GetFrameCount() > 0 ? trace->GetFrame(0)->GetLineNumber() : -1);
  };
  process_->set_uncaught_exception_stack_size(2);
  process_->Start();
  CefRefPtr<cefsim::Browser> browser = process_->CreateBrowser(1);
  CefRefPtr<cefsim::Frame> main = browser->main_frame();
  CefRefPtr<cefsim::Frame> sub = browser->frames()[1];
  process_->LoadFrame(main, "https://page.test/");
  process_->ExecuteJavaScript(
      main, "var lines = []; onerror = (m, s, line) => { lines.push(line); };");
  for (const int start_line : {-5, 0, 1, 2, 100}) {
    SCOPED_TRACE("start line " + std::to_string(start_line));
    lines.clear();
    main->ExecuteJavaScript("var a = 1;\nthrow new Error('x');", "e.js",
                            start_line);
    EXPECT_EQ((std::vector<int>{2, 2}), lines);
  }
  EXPECT_EQ("2,2,2,2,2",
            process_->ExecuteJavaScript(main, "lines.join()").value);

  // Queued before the frame's first context, run after OnContextCreated.
  lines.clear();
  sub->ExecuteJavaScript("\n\nthrow new Error('queued');", "q.js", 40);
  process_->LoadFrame(sub, "https://page.test/sub");
  EXPECT_EQ((std::vector<int>{3, 3}), lines);
  process_->CloseBrowser(browser);
}

TEST(UserFreeStringTest, AttachTakesTheTextAndFreesTheStruct) {
  cef_string_userfree_t userfree = cef_string_userfree_utf16_alloc();
  const char16 text[] = {u'h', u'\xE9', 0};
  ASSERT_EQ(1, cef_string_utf16_set(text, 2, userfree, 1));
  CefString attached("old");
  attached.AttachToUserFree(userfree);
  EXPECT_EQ(u"h\xE9", attached.ToString16());
  attached.AttachToUserFree(nullptr);
  EXPECT_EQ(u"h\xE9", attached.ToString16()) << "null leaves it";
  attached.AttachToUserFree(cef_string_userfree_utf16_alloc());
  EXPECT_TRUE(attached.empty());
}

}  // namespace
