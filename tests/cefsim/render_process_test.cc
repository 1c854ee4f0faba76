// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include <memory>
#include <string>
#include <vector>

#include "cefsim/test_api/counters.h"
#include "cefsim/test_api/render_process.h"
#include "cefsim/test_api/sent_messages.h"
#include "include/cef_process_message.h"
#include "tests/cefsim/test_app.h"

namespace {

using cefsim_test::TestApp;

// Runs code in the context and gives its result as text. An exception comes back as text too,
// prefixed "exception: ", so a comparison in the caller fails with the script's message in view.
// The result is read with GetStringValue(), so callers pass code that yields a string, by join(),
// String() or typeof.
std::string EvalInContext(CefRefPtr<CefV8Context> context,
                          const std::string& code) {
  CefRefPtr<CefV8Value> retval;
  CefRefPtr<CefV8Exception> exception;
  if (!context->Eval(code, "", 1, retval, exception))
    return "exception: " + exception->GetMessage().ToString();
  return retval->GetStringValue().ToString();
}

// A handler that keeps its frame and a script value, as the product's does.
class FrameHoldingHandler : public CefV8Handler {
 public:
  // The handler counts itself in *live from construction to destruction, which lets a test see
  // when V8 has let go of it. The counter is borrowed and must outlive the handler.
  FrameHoldingHandler(CefRefPtr<CefFrame> frame, int* live)
      : frame_(frame), live_(live) {
    ++*live_;
  }
  ~FrameHoldingHandler() override { --*live_; }

  bool Execute(const CefString& name,
               CefRefPtr<CefV8Value> object,
               const CefV8ValueList& arguments,
               CefRefPtr<CefV8Value>& retval,
               CefString& exception) override {
    // The name is the one given to CreateFunction, not the property the script calls: send('x')
    // arrives here as "Send", and so the message is called "Send".
    CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create(name);
    // The argument count is not looked at. A script that calls the function has to pass one
    // argument, as those in this file do.
    message->GetArgumentList()->SetString(0, arguments[0]->GetStringValue());
    // The message leaves through the main frame even when the handler was made for a sub-frame, so
    // the frame a sink sees does not tell which frame's script called.
    frame_->GetBrowser()->GetMainFrame()->SendProcessMessage(PID_BROWSER,
                                                             message);
    // Keeping the receiver makes the handler hold a script value beyond the call, so the tests of
    // teardown cover such a reference and not just the frame. retval stays unset, as no caller
    // uses what send() returns.
    kept_ = object;
    return true;
  }

 private:
  CefRefPtr<CefFrame> frame_;
  CefRefPtr<CefV8Value> kept_;
  int* const live_;

  IMPLEMENT_REFCOUNTING(FrameHoldingHandler);
};

class RenderProcessTest : public cefsim_test::RenderProcessFixture {};

// Extensions registered while WebKit initializes run in each new context, in the order of
// registration and ahead of OnContextCreated. The callback evaluates order.join() to catch the
// state at that very moment.
TEST_F(RenderProcessTest, ExtensionsRunInOrderBeforeOnContextCreated) {
  // The hook has to be set before Start(), which runs it: the extensions are already listed when
  // Start() returns.
  app_->on_webkit_initialized = [] {
    // One binding of each kind, let, var and const, for the check below of what lands on the
    // global object.
    CefRegisterExtension("first",
                         "let order = ['first']; var fromVar = 'v';"
                         "const fromConst = 1;",
                         nullptr);
    // This works only if "first" has already run in the same context and its let binding is
    // visible from another script.
    CefRegisterExtension("last", "order.push('last');", nullptr);
  };
  std::vector<std::string> seen;
  app_->on_context_created = [&](CefRefPtr<CefFrame> frame,
                                 CefRefPtr<CefV8Context> context) {
    // The new context is entered for the length of the callback, so it is both the current context
    // and the one the frame gives out.
    EXPECT_TRUE(CefV8Context::GetCurrentContext()->IsSame(context));
    EXPECT_TRUE(frame->GetV8Context()->IsSame(context));
    seen.push_back(EvalInContext(context, "order.join()"));
  };
  process_->Start();
  ASSERT_EQ(2u, process_->extensions().size());
  EXPECT_EQ("last", process_->extensions()[1].name.ToString());

  CefRefPtr<cefsim::Browser> browser = process_->CreateBrowser(1);
  for (const auto& frame : browser->frames()) {
    process_->LoadFrame(frame, "https://page.test/");
    // Called for its effect: loading a document makes no context yet, the first request for one
    // does, and that runs the extensions and OnContextCreated.
    frame->GetV8Context();
  }
  // One entry for each of the two frames. Each context has an order array of its own, so the
  // second entry is no longer than the first.
  EXPECT_EQ((std::vector<std::string>{"first,last", "first,last"}), seen);

  // Lexical bindings are visible to later scripts; only var is on the global.
  cefsim::ScriptResult result = process_->ExecuteJavaScript(
      browser->GetMainFrame(),
      "[typeof order, fromVar, fromConst, 'fromVar' in globalThis,"
      " 'order' in globalThis].join()");
  EXPECT_TRUE(result.ok) << result.exception;
  // In order: an array's typeof is "object", the var reads 'v', the const reads 1, the var is a
  // property of the global object, and the let is not.
  EXPECT_EQ("object,v,1,true,false", result.value);
  // A page may not declare the extension's names again.
  result = process_->ExecuteJavaScript(browser->GetMainFrame(), "let order;");
  EXPECT_FALSE(result.ok);
  // Only the kind of error is matched, so the test does not hang on V8's wording.
  EXPECT_NE(std::string::npos, result.exception.find("SyntaxError"))
      << result.exception;
}

// The app is asked for its handler anew before each callback and the answer is not cached. The
// list also pins when contexts come and go: on first use, on navigation and on close.
TEST_F(RenderProcessTest, HandlerIsAskedForBeforeEveryCallback) {
  process_->Start();
  CefRefPtr<cefsim::Browser> browser = process_->CreateBrowser(0);
  process_->LoadFrame(browser->GetMainFrame(), "https://a.test/");
  browser->GetMainFrame()->GetV8Context();
  // Navigation releases the first document's context, but the second document gets none until a
  // script needs it.
  process_->LoadFrame(browser->GetMainFrame(), "https://b.test/");
  // Running a script is such a need: it causes the second OnContextCreated in the list.
  browser->GetMainFrame()->ExecuteJavaScript("1", "", 1);
  process_->CloseBrowser(browser);
  // Seven callbacks, each after its own request: one from Start(), one from CreateBrowser(), a
  // created and released pair for each of the two documents, and OnBrowserDestroyed last, after
  // the context has gone.
  EXPECT_EQ((std::vector<std::string>{
                "GetRenderProcessHandler", "OnWebKitInitialized",
                "GetRenderProcessHandler", "OnBrowserCreated",
                "GetRenderProcessHandler", "OnContextCreated",
                "GetRenderProcessHandler", "OnContextReleased",
                "GetRenderProcessHandler", "OnContextCreated",
                "GetRenderProcessHandler", "OnContextReleased",
                "GetRenderProcessHandler", "OnBrowserDestroyed"}),
            app_->calls);
  // The test's reference keeps the browser object alive after the close, but it answers as invalid
  // and has no main frame.
  EXPECT_FALSE(browser->IsValid());
  EXPECT_EQ(nullptr, browser->GetMainFrame());
}

// Without a handler the callbacks are skipped, yet scripts still run and their errors still come
// back in the result.
TEST_F(RenderProcessTest, NullHandlerIsTolerated) {
  app_->provide_handler = false;
  process_->Start();
  CefRefPtr<cefsim::Browser> browser = process_->CreateBrowser(0);
  process_->LoadFrame(browser->GetMainFrame(), "https://a.test/");
  cefsim::ScriptResult result =
      process_->ExecuteJavaScript(browser->GetMainFrame(), "throw 1");
  EXPECT_FALSE(result.ok);
  EXPECT_EQ("Uncaught 1", result.exception);
  EXPECT_EQ(0, app_->CallCount("OnContextCreated"));
  EXPECT_EQ(0, app_->CallCount("OnUncaughtException"));
}

TEST_F(RenderProcessTest, NavigationReleasesTheOldContext) {
  process_->Start();
  CefRefPtr<cefsim::Browser> browser = process_->CreateBrowser(0);
  CefRefPtr<CefFrame> frame = browser->GetMainFrame();
  process_->LoadFrame(frame, "https://a.test/");
  // Held across the navigation, to be compared with the context that is released and then asked
  // what is left of it.
  CefRefPtr<CefV8Context> first = frame->GetV8Context();
  process_->ExecuteJavaScript(frame, "var marker = 'a';");
  bool released_first = false;
  app_->on_context_released = [&](CefRefPtr<CefFrame>,
                                  CefRefPtr<CefV8Context> context) {
    // The released context can still be compared with IsSame() during the callback. It becomes
    // invalid by the time LoadFrame() returns.
    released_first = context->IsSame(first);
  };
  process_->LoadFrame(frame, "https://b.test/");
  EXPECT_TRUE(released_first);
  EXPECT_FALSE(first->IsValid());
  EXPECT_EQ(nullptr, first->GetFrame());
  CefRefPtr<CefV8Context> second = frame->GetV8Context();
  EXPECT_TRUE(second->IsValid());
  EXPECT_FALSE(second->IsSame(first));
  EXPECT_EQ("https://b.test/", frame->GetURL().ToString());
  // The marker was a var on the old global object. The new document starts with a fresh one, so
  // the name is unknown there.
  EXPECT_EQ("undefined", EvalInContext(second, "typeof marker"));
}

TEST_F(RenderProcessTest, FramesOfABrowser) {
  // The names go to the sub-frames in order: the first is called "one", the second has no name and
  // so falls back to a generated one.
  CefRefPtr<cefsim::Browser> browser = process_->CreateBrowser(
      2, cefsim::MainFrame::kLocal, cefsim::WebPreferences(), {"one", ""});
  ASSERT_EQ(3u, browser->GetFrameCount());
  CefRefPtr<CefFrame> main = browser->GetMainFrame();
  EXPECT_TRUE(main->IsMain());
  EXPECT_EQ(nullptr, main->GetParent());
  std::vector<int64> ids;
  browser->GetFrameIdentifiers(ids);
  ASSERT_EQ(3u, ids.size());
  for (size_t i = 1; i < ids.size(); ++i) {
    CefRefPtr<CefFrame> sub = browser->GetFrame(ids[i]);
    // An assertion rather than an expectation, because the lines below dereference the frame.
    ASSERT_TRUE(sub);
    EXPECT_FALSE(sub->IsMain());
    EXPECT_EQ(main.get(), sub->GetParent().get());
    EXPECT_EQ(browser.get(), sub->GetBrowser().get());
    EXPECT_NE(ids[0], ids[i]);
  }
  // By the name CefFrame::GetName() gives: the name attribute, else Blink's
  // unique name.
  EXPECT_EQ(ids[1], browser->GetFrame("one")->GetIdentifier());
  // The frame1 in the generated name is the second sub-frame, counted from 0, which is why its
  // identifier is ids[2].
  ASSERT_TRUE(browser->GetFrame("<!--framePath //<!--frame1-->-->"));
  EXPECT_EQ(
      ids[2],
      browser->GetFrame("<!--framePath //<!--frame1-->-->")->GetIdentifier());
}

// A cross-site sub-frame runs in a render process of its own, where the main
// frame is remote. CEF's renderer gives out only local frames; the frame
// count alone walks the whole tree.
TEST_F(RenderProcessTest, BrowsersGiveOutOnlyTheirLocalFrames) {
  // The same checks run for both places the main frame can be in. main_is_local says whether the
  // browser should give it out or answer null.
  struct Case {
    const char* label;
    cefsim::MainFrame main_frame;
    bool main_is_local;
  };
  const Case cases[] = {
      {"main frame in this process", cefsim::MainFrame::kLocal, true},
      {"main frame in another process", cefsim::MainFrame::kRemote, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CefRefPtr<cefsim::Browser> browser =
        process_->CreateBrowser(2, c.main_frame);
    // The test's own view of the tree includes a remote main frame, so the test can ask for its
    // identifier and show that the browser does not give it out.
    const std::vector<CefRefPtr<cefsim::Frame>> frames = browser->frames();
    ASSERT_EQ(3u, frames.size());
    CefRefPtr<CefFrame> main = frames[0];
    // Where the expected local frames start. With a remote main frame the lists hold frames 1 and
    // 2, two entries, while GetFrameCount() still says 3.
    const size_t first_local = c.main_is_local ? 0 : 1;

    EXPECT_EQ(c.main_is_local ? main.get() : nullptr,
              browser->GetMainFrame().get());
    EXPECT_EQ(c.main_is_local ? main.get() : nullptr,
              browser->GetFocusedFrame().get());
    EXPECT_EQ(c.main_is_local ? main.get() : nullptr,
              browser->GetFrame(main->GetIdentifier()).get());
    EXPECT_EQ(3u, browser->GetFrameCount());

    // CEF empties the lists before filling them.
    std::vector<int64> ids = {-1};
    std::vector<CefString> names = {"stale"};
    browser->GetFrameIdentifiers(ids);
    browser->GetFrameNames(names);
    std::vector<int64> local_ids;
    std::vector<std::string> local_names;
    std::vector<std::string> listed_names;
    for (size_t i = first_local; i < frames.size(); ++i) {
      local_ids.push_back(frames[i]->GetIdentifier());
      local_names.push_back(frames[i]->GetName().ToString());
    }
    for (const CefString& name : names)
      listed_names.push_back(name.ToString());
    EXPECT_EQ(local_ids, ids);
    EXPECT_EQ(local_names, listed_names);

    EXPECT_EQ(c.main_is_local, main->IsValid());
    for (size_t i = 1; i < frames.size(); ++i) {
      CefRefPtr<CefFrame> sub = frames[i];
      EXPECT_TRUE(sub->IsValid());
      EXPECT_FALSE(sub->IsMain()) << "its parent is there, if remote";
      // A remote parent is not given out.
      EXPECT_EQ(c.main_is_local ? main.get() : nullptr, sub->GetParent().get());
      EXPECT_EQ(browser.get(), sub->GetBrowser().get());
      EXPECT_EQ(sub.get(), browser->GetFrame(sub->GetIdentifier()).get());
      EXPECT_EQ(sub.get(), browser->GetFrame(sub->GetName()).get());
    }
    process_->CloseBrowser(browser);
  }
}

// A remote main frame gets no context, runs no script and sends no message, while its local
// sub-frame does all three in the same browser.
TEST_F(RenderProcessTest, RemoteMainFrameHasNoContextAndSendsNothing) {
  cefsim::SentMessageRecorder recorder;
  process_->Start();
  CefRefPtr<cefsim::Browser> browser =
      process_->CreateBrowser(1, cefsim::MainFrame::kRemote);
  CefRefPtr<cefsim::Frame> main = browser->main_frame();
  CefRefPtr<cefsim::Frame> sub = browser->frames()[1];
  for (const auto& frame : browser->frames())
    process_->LoadFrame(frame, "https://other-site.test/");
  EXPECT_EQ(nullptr, main->GetV8Context());
  EXPECT_NE(nullptr, sub->GetV8Context());
  // The single context is the one the sub-frame made on the line before. Asking the remote frame
  // made none.
  EXPECT_EQ(1, app_->CallCount("OnContextCreated"));
  EXPECT_FALSE(browser->HasDocument()) << "the document is elsewhere";
  EXPECT_FALSE(process_->ExecuteJavaScript(main, "1").ok);
  EXPECT_EQ("2", process_->ExecuteJavaScript(sub, "1 + 1").value);

  // The remote frame's message is dropped without reaching the recorder, so the one message taken
  // below must be the sub-frame's.
  main->SendProcessMessage(PID_BROWSER, CefProcessMessage::Create("lost"));
  sub->SendProcessMessage(PID_BROWSER, CefProcessMessage::Create("sent"));
  const std::vector<cefsim::SentMessage> sent = recorder.Take();
  ASSERT_EQ(1u, sent.size());
  EXPECT_EQ(sub.get(), sent[0].frame.get());

  process_->CloseBrowser(browser);
  EXPECT_EQ(1, app_->CallCount("OnContextReleased"));
  EXPECT_EQ(1, app_->CallCount("OnBrowserDestroyed"));
}

// The product tells a detached frame by its missing browser.
TEST_F(RenderProcessTest, ClosingTheBrowserDetachesItsFrames) {
  CefRefPtr<cefsim::Browser> browser = process_->CreateBrowser(1);
  // The list is copied before the close, so that the detached frames can still be asked
  // afterwards.
  const std::vector<CefRefPtr<cefsim::Frame>> frames = browser->frames();
  for (const auto& frame : frames)
    process_->LoadFrame(frame, "https://page.test/");
  process_->CloseBrowser(browser);
  for (const auto& frame : frames) {
    EXPECT_FALSE(frame->IsValid());
    // This holds for the former main frame as well: once detached, a frame no longer counts as
    // main.
    EXPECT_FALSE(frame->IsMain());
    EXPECT_EQ(nullptr, frame->GetBrowser());
    EXPECT_EQ(nullptr, frame->GetParent());
  }
}

// The place counts lines from 1 whatever start line the host gave:
// libcef/renderer/frame_impl.cc, CefFrameImpl::SendJavaScript, hands Blink a
// WebScriptSource without it.
TEST_F(RenderProcessTest, ScriptErrorsReachOnUncaughtExceptionWithTheirPlace) {
  // With a stack size above zero the uncaught exception is passed to the handler, which the
  // callback below depends on.
  process_->set_uncaught_exception_stack_size(10);
  CefRefPtr<CefV8Exception> seen;
  CefRefPtr<CefV8StackTrace> stack;
  app_->on_uncaught_exception = [&](CefRefPtr<CefV8Exception> exception,
                                    CefRefPtr<CefV8StackTrace> trace) {
    seen = exception;
    stack = trace;
  };
  CefRefPtr<cefsim::Browser> browser = process_->CreateBrowser(0);
  process_->LoadFrame(browser->GetMainFrame(), "https://page.test/");
  browser->GetMainFrame()->ExecuteJavaScript(
      "var x = 1;\nfunction thrower() {\n  throw new Error('deep');\n}\n"
      "thrower();",
      "https://page.test/app.js", 10);
  // CefFrame's ExecuteJavaScript returns nothing, so the outcome is read from the frame, which
  // keeps the result of its last script.
  const cefsim::ScriptResult& result =
      browser->main_frame()->last_script_result();
  EXPECT_FALSE(result.ok);
  EXPECT_EQ("Uncaught Error: deep", result.exception);
  ASSERT_TRUE(seen);
  EXPECT_EQ("Uncaught Error: deep", seen->GetMessage().ToString());
  EXPECT_EQ("https://page.test/app.js",
            seen->GetScriptResourceName().ToString());
  // The throw is on the third line of the source. Had the start line counted, this would be 12.
  EXPECT_EQ(3, seen->GetLineNumber()) << "start line 10 is dropped";
  EXPECT_EQ("  throw new Error('deep');", seen->GetSourceLine().ToString());
  ASSERT_TRUE(stack);
  // At least two frames: thrower itself and the top-level code that called it.
  ASSERT_GE(stack->GetFrameCount(), 2);
  EXPECT_EQ("thrower", stack->GetFrame(0)->GetFunctionName().ToString());
  EXPECT_EQ(3, stack->GetFrame(0)->GetLineNumber());
  seen = nullptr;
  stack = nullptr;

  // The error does not cost the frame its context. x was set to 1 before the throw, so x + 1 gives
  // 2.
  cefsim::ScriptResult ok =
      process_->ExecuteJavaScript(browser->GetMainFrame(), "x + 1");
  EXPECT_TRUE(ok.ok);
  EXPECT_EQ("2", ok.value);
}

TEST_F(RenderProcessTest, SentMessagesReachTheSinkWithTheFrameTheyWentThrough) {
  cefsim::SentMessageRecorder recorder;
  // Handlers write to this counter when they are destroyed, so they must be gone before the test
  // returns. Closing the browser below sees to that.
  int live_handlers = 0;
  app_->on_context_created = [&](CefRefPtr<CefFrame> frame,
                                 CefRefPtr<CefV8Context> context) {
    // The script's name for the function is "send", the function's own name is "Send". The latter
    // is what Execute() gets and uses as the message name.
    context->GetGlobal()->SetValue(
        "send",
        CefV8Value::CreateFunction(
            "Send", new FrameHoldingHandler(frame, &live_handlers)),
        V8_PROPERTY_ATTRIBUTE_NONE);
  };
  CefRefPtr<cefsim::Browser> browser = process_->CreateBrowser(1);
  for (const auto& frame : browser->frames()) {
    process_->LoadFrame(frame, "https://page.test/");
    frame->GetV8Context();
  }
  // One handler for each context, made when GetV8Context() created it in the loop above.
  EXPECT_EQ(2, live_handlers);
  cefsim::Frame* main = browser->main_frame().get();
  cefsim::Frame* sub = browser->frames()[1].get();
  process_->ExecuteJavaScript(sub, "send('from sub')");
  process_->ExecuteJavaScript(main, "send('from main')");

  // Everything goes out through the main frame.
  std::vector<cefsim::SentMessage> sent = recorder.Take();
  ASSERT_EQ(2u, sent.size());
  for (const cefsim::SentMessage& message : sent) {
    EXPECT_EQ(main, message.frame.get());
    EXPECT_EQ(PID_BROWSER, message.target);
    EXPECT_EQ("Send", message.message->GetName().ToString());
  }
  EXPECT_EQ("from sub",
            sent[0].message->GetArgumentList()->GetString(0).ToString());
  // The recorded messages hold references to the main frame and to the messages themselves, which
  // would keep the live count above zero at the end.
  sent.clear();

  // Handlers hold their frames and a script value; closing the browser
  // finalizes them, and then nothing of the stand-in is left but what this
  // test holds.
  EXPECT_GT(cefsim::LiveObjectCount(), 0);
  process_->CloseBrowser(browser);
  EXPECT_EQ(0, live_handlers);
  // The test's last reference has to go before the count is taken.
  browser = nullptr;
  EXPECT_EQ(0, cefsim::LiveObjectCount());
}

// What the browser process sends a frame reaches the handler as CEF's
// CefFrameImpl::SendMessage hands it on: the frame, PID_BROWSER as the
// source, and the message read-only; the handler's answer comes back.
TEST_F(RenderProcessTest, MessagesFromTheBrowserReachTheHandlerReadOnly) {
  CefRefPtr<cefsim::Browser> browser = process_->CreateBrowser(1);
  cefsim::Frame* sub = browser->frames()[1].get();
  std::vector<std::string> got;
  // The callback returns this value, so the loop can try both answers and see each come back from
  // DeliverProcessMessage().
  bool handled = true;
  app_->on_process_message = [&](CefRefPtr<CefFrame> frame, CefProcessId source,
                                 CefRefPtr<CefProcessMessage> message) {
    EXPECT_EQ(frame.get(), sub);
    EXPECT_EQ(source, PID_BROWSER);
    EXPECT_TRUE(message->IsReadOnly());
    // The argument list is read-only along with its message: the write is refused and reports
    // false.
    EXPECT_FALSE(message->GetArgumentList()->SetInt(1, 2));
    got.push_back(message->GetName().ToString() + " " +
                  message->GetArgumentList()->GetString(0).ToString());
    return handled;
  };
  for (const bool answer : {true, false}) {
    handled = answer;
    CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create("Hi");
    message->GetArgumentList()->SetString(0, answer ? "yes" : "no");
    EXPECT_EQ(process_->DeliverProcessMessage(sub, message), answer);
    // Delivery uses the message up, whichever answer the handler gave. The sender's reference
    // stays but is no longer valid, so the loop creates a new message each time.
    EXPECT_FALSE(message->IsValid());
  }
  EXPECT_EQ(got, (std::vector<std::string>{"Hi yes", "Hi no"}));
  EXPECT_EQ(app_->CallCount("OnProcessMessageReceived"), 2);
  process_->CloseBrowser(browser);
  // A frame that is gone has no browser: nothing is delivered.
  EXPECT_FALSE(
      process_->DeliverProcessMessage(sub, CefProcessMessage::Create("x")));
  EXPECT_EQ(app_->CallCount("OnProcessMessageReceived"), 2);
}

// A frame hands what it sends to the sink and keeps nothing of it: without
// a sink the message is gone once the sender drops it.
TEST_F(RenderProcessTest, FramesKeepNothingTheySend) {
  CefRefPtr<cefsim::Browser> browser = process_->CreateBrowser(0);
  process_->LoadFrame(browser->GetMainFrame(), "https://page.test/");
  // The baseline is taken after the browser and its document exist, so that only what the sends
  // leave behind could change the count.
  const int before = cefsim::LiveObjectCount();
  // Each message is dropped at the end of its turn. If the frame kept them, the count would have
  // grown by at least three.
  for (int i = 0; i < 3; ++i) {
    CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create("kept?");
    message->GetArgumentList()->SetString(0, "x");
    browser->GetMainFrame()->SendProcessMessage(PID_BROWSER, message);
  }
  EXPECT_EQ(before, cefsim::LiveObjectCount());
  process_->CloseBrowser(browser);
}

// The host must ask for them, as CEF's settings do; the page's own console
// (the observer) sees every one.
TEST_F(RenderProcessTest, UncaughtExceptionsReachTheHandlerOnlyWhenAsked) {
  int observed = 0;
  // The observer captures a local by reference and is therefore cleared before the test returns.
  process_->set_uncaught_exception_observer(
      [&](CefRefPtr<CefFrame>, CefRefPtr<CefV8Exception>) { ++observed; });
  CefRefPtr<cefsim::Browser> browser = process_->CreateBrowser(0);
  process_->LoadFrame(browser->GetMainFrame(), "https://page.test/");
  process_->ExecuteJavaScript(browser->GetMainFrame(), "throw 1");
  // No stack size has been set yet, so the first throw reaches the observer but not the handler.
  EXPECT_EQ(0, app_->CallCount("OnUncaughtException"));
  process_->set_uncaught_exception_stack_size(1);
  process_->ExecuteJavaScript(browser->GetMainFrame(), "throw 2");
  EXPECT_EQ(1, app_->CallCount("OnUncaughtException"));
  // Both throws were observed, but only the second, thrown after the stack size was set, reached
  // the handler.
  EXPECT_EQ(2, observed);
  process_->set_uncaught_exception_observer(nullptr);
}

// One isolate for the process: same-site frames hand each other objects.
TEST_F(RenderProcessTest, ValuesCrossTheContextsOfOneProcess) {
  CefRefPtr<cefsim::Browser> browser = process_->CreateBrowser(1);
  for (const auto& frame : browser->frames())
    process_->LoadFrame(frame, "https://page.test/");
  CefRefPtr<CefV8Context> main = browser->frames()[0]->GetV8Context();
  CefRefPtr<CefV8Context> sub = browser->frames()[1]->GetV8Context();
  // Kept outside the block below, so that the object outlives the evaluation's other references
  // and, later, its context.
  CefRefPtr<CefV8Value> sub_object;
  {
    CefRefPtr<CefV8Value> retval;
    CefRefPtr<CefV8Exception> exception;
    ASSERT_TRUE(sub->Eval("({fromSub: 1})", "", 1, retval, exception));
    sub_object = retval;
  }
  // Setting a property needs a current context. Enter() and Exit() must be paired, or main would
  // stay current for what follows.
  ASSERT_TRUE(main->Enter());
  EXPECT_TRUE(
      main->GetGlobal()->SetValue("o", sub_object, V8_PROPERTY_ATTRIBUTE_NONE));
  EXPECT_TRUE(main->Exit());
  EXPECT_EQ("1", EvalInContext(main, "String(o.fromSub)"));
  // Seen from the sub-frame: the object comes back through the parent with its property intact,
  // the parent's first child frame is this very window, and with two levels the parent is also the
  // top.
  EXPECT_EQ("true", EvalInContext(sub,
                                  "String(parent.o.fromSub === 1 && "
                                  "parent.frames[0] === window && "
                                  "top === parent && self === globalThis)"));
  process_->CloseBrowser(browser);
  // Values of a released context stay safe to hold and to ask.
  EXPECT_FALSE(sub_object->IsValid());
  // The value still knows its type after its context has gone, but a property lookup gives null
  // instead of reaching into the context.
  EXPECT_TRUE(sub_object->IsObject());
  EXPECT_EQ(nullptr, sub_object->GetValue("x"));
}

// Browsers that were never closed must be torn down along with the process, including the handlers
// that hold frames and script values.
TEST_F(RenderProcessTest, DestroyingTheProcessReleasesEverything) {
  int live_handlers = 0;
  app_->on_context_created = [&](CefRefPtr<CefFrame> frame,
                                 CefRefPtr<CefV8Context> context) {
    context->GetGlobal()->SetValue(
        "send",
        CefV8Value::CreateFunction(
            "Send", new FrameHoldingHandler(frame, &live_handlers)),
        V8_PROPERTY_ATTRIBUTE_NONE);
  };
  process_->Start();
  for (int i = 0; i < 3; ++i) {
    // The reference ends with each turn of the loop, so from then on the test itself holds none of
    // the browsers, and none can keep the live count above zero.
    CefRefPtr<cefsim::Browser> browser = process_->CreateBrowser(2);
    for (const auto& frame : browser->frames()) {
      process_->LoadFrame(frame, "https://page.test/");
      // The call makes the handler keep a script value, and the array that follows is the script's
      // result, so both kinds of reference exist when the process goes.
      process_->ExecuteJavaScript(frame, "send('x'); [1, {a: 2}]");
    }
  }
  // Three browsers with a main frame and two sub-frames each make nine contexts, with one handler
  // apiece.
  EXPECT_EQ(9, live_handlers);
  // The handlers' destructors run in here and write to live_handlers, so this has to happen while
  // that local still exists.
  process_.reset();
  EXPECT_EQ(0, live_handlers);
  EXPECT_EQ(0, cefsim::LiveObjectCount());
}

}  // namespace
