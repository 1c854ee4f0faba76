// Rules of CEF 108's renderer and of Blink that the stand-in follows, each
// with the source it comes from.
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "cefsim/renderer/security_origin.h"
#include "cefsim/test_api/counters.h"
#include "cefsim/test_api/render_process.h"
#include "cefsim/test_api/sent_messages.h"
#include "include/cef_process_message.h"
#include "include/cef_task.h"
#include "include/wrapper/cef_helpers.h"
#include "tests/cefsim/test_app.h"

namespace {

using cefsim_test::TestApp;

class RendererRulesTest : public cefsim_test::RenderProcessFixture {};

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

// CefCurrentlyOn asks the thread's task runner (libcef/common/task_impl.cc);
// TID_RENDERER's is the render thread's (libcef/common/task_runner_impl.cc,
// CefTaskRunnerManager::GetRenderTaskRunner, set when the render thread
// starts), where every handler callback runs (include/internal/cef_types.h).
// A host's CEF_REQUIRE_RENDERER_THREAD() (include/wrapper/cef_helpers.h)
// passes there and nowhere else.
TEST_F(RendererRulesTest, CefCurrentlyOnNamesTheRenderThread) {
  bool in_webkit_initialized = false;
  bool in_context_created = false;
  app_->on_webkit_initialized = [&in_webkit_initialized] {
    CEF_REQUIRE_RENDERER_THREAD();
    in_webkit_initialized = CefCurrentlyOn(TID_RENDERER);
  };
  app_->on_context_created = [&in_context_created](CefRefPtr<CefFrame>,
                                                   CefRefPtr<CefV8Context>) {
    CEF_REQUIRE_RENDERER_THREAD();
    in_context_created = CefCurrentlyOn(TID_RENDERER);
  };
  process_->Start();
  CefRefPtr<cefsim::Browser> browser = process_->CreateBrowser(0);
  process_->LoadFrame(browser->GetMainFrame(), "https://page.test/");
  ASSERT_TRUE(browser->GetMainFrame()->GetV8Context());
  bool elsewhere = true;
  std::thread([&elsewhere] {
    elsewhere = CefCurrentlyOn(TID_RENDERER);
  }).join();
  EXPECT_TRUE(in_webkit_initialized);
  EXPECT_TRUE(in_context_created);
  EXPECT_FALSE(elsewhere);
  process_->CloseBrowser(browser);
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

// libcef/renderer/render_frame_observer.cc, WillReleaseScriptContext: the
// handler runs under a CefScriptForbiddenScope with the context not entered;
// libcef/renderer/v8_impl.cc's CefV8ContextImpl then gives nothing from
// GetGlobal, Enter and Eval, nor from GetFrame and GetBrowser (GetWebFrame).
TEST_F(RendererRulesTest, OnContextReleasedRunsWithScriptForbidden) {
  process_->Start();
  CefRefPtr<cefsim::Browser> browser = process_->CreateBrowser(0);
  CefRefPtr<CefFrame> frame = browser->GetMainFrame();
  process_->LoadFrame(frame, "https://a.test/");
  process_->ExecuteJavaScript(frame, "var marker = 'a';");
  std::vector<std::string> seen;
  app_->on_context_released = [&](CefRefPtr<CefFrame> released_frame,
                                  CefRefPtr<CefV8Context> context) {
    EXPECT_EQ(frame.get(), released_frame.get()) << "CEF passes the frame";
    EXPECT_TRUE(context->IsValid());
    CefRefPtr<CefV8Context> current = CefV8Context::GetCurrentContext();
    if (current && current->IsSame(context))
      seen.push_back("entered");
    if (context->GetGlobal())
      seen.push_back("GetGlobal");
    CefRefPtr<CefV8Value> retval;
    CefRefPtr<CefV8Exception> exception;
    if (context->Eval("marker", "", 1, retval, exception) || retval)
      seen.push_back("Eval");
    if (context->GetFrame())
      seen.push_back("GetFrame");
    if (context->GetBrowser())
      seen.push_back("GetBrowser");
    if (context->Enter()) {
      seen.push_back("Enter");
      context->Exit();
    }
  };
  process_->LoadFrame(frame, "https://b.test/");
  EXPECT_TRUE(seen.empty()) << ::testing::PrintToString(seen);
  EXPECT_EQ(1, app_->CallCount("OnContextReleased"));

  // Outside the release the new context answers as usual.
  CefRefPtr<CefV8Context> context = frame->GetV8Context();
  EXPECT_TRUE(context->GetGlobal());
  EXPECT_EQ(frame.get(), context->GetFrame().get());
  process_->CloseBrowser(browser);
}

// Blink, third_party/blink/renderer/bindings/core/v8/local_window_proxy.cc,
// UpdateSecurityOrigin: a context's security token is its origin
// (SecurityOrigin::ToTokenForFastCheck: scheme, host, port), so frames of
// one site but different origins do not reach each other's globals.
TEST(SecurityTokenTest, IsTheOriginOfTheUrl) {
  const struct {
    const char* url;
    const char* token;
  } kCases[] = {
      {"https://page.test/", "https://page.test"},
      {"https://Page.TEST/a/b?q#f", "https://page.test"},
      {"https://page.test:443/", "https://page.test"},
      {"https://page.test:8443/x", "https://page.test:8443"},
      {"http://page.test:80", "http://page.test"},
      {"https://user:pw@a.page.test/", "https://a.page.test"},
      {"HTTPS://b.page.test", "https://b.page.test"},
      {"file:///page.html", "file://"},
      {"file:///other/page.html", "file://"},
      {"about:blank", ""},
      {"data:text/html,x", ""},
      {"", ""},
      {"no-scheme", ""},
      // A scheme starts with a letter (url/url_canon_etc.cc,
      // CanonicalizeScheme); Chromium's URL is invalid otherwise, its origin
      // opaque.
      {"1http://page.test/", ""},
      {"+https://page.test/", ""},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(c.token, cefsim::internal::SecurityTokenForUrl(c.url)) << c.url;
}

TEST_F(RendererRulesTest, OnlySameOriginFramesReachEachOther) {
  const struct {
    const char* main_url;
    const char* sub_url;
    bool reaches;
  } kCases[] = {
      {"https://page.test/", "https://page.test/sub", true},
      {"https://a.page.test/", "https://b.page.test/", false},
      {"https://page.test/", "http://page.test/", false},
      {"https://page.test/", "https://page.test:8443/", false},
      {"file:///main.html", "file:///sub.html", true},
  };
  process_->Start();
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.main_url) + " / " + c.sub_url);
    CefRefPtr<cefsim::Browser> browser = process_->CreateBrowser(1);
    process_->LoadFrame(browser->frames()[0], c.main_url);
    process_->LoadFrame(browser->frames()[1], c.sub_url);
    process_->ExecuteJavaScript(browser->frames()[0], "var secret = 7;");
    const cefsim::ScriptResult read = process_->ExecuteJavaScript(
        browser->frames()[1], "String(parent.secret)");
    if (c.reaches) {
      EXPECT_TRUE(read.ok) << read.exception;
      EXPECT_EQ("7", read.value);
    } else {
      EXPECT_FALSE(read.ok) << read.value;
    }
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
  EXPECT_EQ(std::vector<std::string>{"OnContextCreated subframe1"}, order);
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
