// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The names Blink gives every window, in the stand-in's pages: timers and
// microtasks, console, location and name, crypto.getRandomValues,
// DOMException, and the frame names. Each test names the Chromium or V8
// function whose behaviour it pins.
#include <string>
#include <vector>

#include "cefsim/test_api/browser.h"
#include "cefsim/test_api/console_messages.h"
#include "cefsim/test_api/task_loop.h"
#include "tests/cefsim/test_app.h"
#include "gtest/gtest.h"

namespace cefsim_test {
namespace {

class PageGlobalsTest : public RenderProcessFixture {
 protected:
  void SetUp() override {
    RenderProcessFixture::SetUp();
    process_->set_uncaught_exception_stack_size(10);
    process_->Start();
    process_->tasks().UseVirtualClock();
    cefsim::SetConsoleMessageSink(
        [this](CefRefPtr<CefFrame> frame, const cefsim::ConsoleMessage& m) {
          console_.push_back(m);
          console_frames_.push_back(frame);
        });
  }

  void TearDown() override {
    cefsim::SetConsoleMessageSink(nullptr);
    console_frames_.clear();
    browser_ = nullptr;
    RenderProcessFixture::TearDown();
  }

  // A browser whose frames are all loaded at |url|; |names| are the
  // sub-frames' name attributes.
  void Open(int subframes,
            const std::string& url = "https://page.test/",
            cefsim::MainFrame main = cefsim::MainFrame::kLocal,
            const std::vector<CefString>& names = {}) {
    browser_ = process_->CreateBrowser(subframes, main,
                                       cefsim::WebPreferences(), names);
    for (const CefRefPtr<cefsim::Frame>& frame : browser_->frames()) {
      if (!frame->is_remote())
        process_->LoadFrame(frame, url);
    }
  }

  CefRefPtr<cefsim::Frame> Frame(size_t index) {
    return browser_->frames()[index];
  }

  // String(result) of |code| run as a script in the frame, or
  // "exception: <message>".
  std::string Run(CefRefPtr<cefsim::Frame> frame, const std::string& code) {
    cefsim::ScriptResult result =
        frame->EvaluateScript(code, "https://page.test/t.js", 1);
    return result.ok ? result.value : "exception: " + result.exception;
  }
  std::string Run(const std::string& code) { return Run(Frame(0), code); }
  // Run of |code| in a block, or "<name>: <message>" of what it threw.
  std::string RunCatching(const std::string& code) {
    return Run("try { " + code + " } catch (e) { e.name + ': ' + e.message }");
  }

  void RunFor(double ms) { process_->tasks().RunFor(ms); }

  // A script run in frame |frame| and the String() of what it gives.
  struct Read {
    size_t frame;
    const char* code;
    const char* value;
  };
  void ExpectReads(const std::vector<Read>& reads) {
    for (const Read& read : reads) {
      SCOPED_TRACE(read.code);
      EXPECT_EQ(Run(Frame(read.frame), read.code), read.value);
    }
  }

  CefRefPtr<cefsim::Browser> browser_;
  std::vector<cefsim::ConsoleMessage> console_;
  std::vector<CefRefPtr<CefFrame>> console_frames_;
};

std::string Utf8(const std::u16string& text) {
  return CefString(text).ToString();
}

// DOMTimer: each timer is a task of its own, never run within the call that
// set it; due ones run in due order, equal ones in the order they were set;
// extra arguments reach the callback; ids count from 1 in each window
// (DOMTimerCoordinator::NextID).
TEST_F(PageGlobalsTest, TimersRunAsTasksInTheOrderTheyAreDue) {
  Open(1);
  EXPECT_EQ(Run("globalThis.log = [];"
                "[setTimeout(() => log.push('late'), 10),"
                " setTimeout(() => log.push('early'), 5),"
                " setTimeout((a, b) => log.push(a + b), 5, 'x', 'y'),"
                " setTimeout(\"log.push('text')\", 5)]"),
            "1,2,3,4");
  EXPECT_EQ(Run("log.join()"), "");
  RunFor(4);
  EXPECT_EQ(Run("log.join()"), "");
  RunFor(1);
  EXPECT_EQ(Run("log.join()"), "early,xy,text");
  RunFor(5);
  EXPECT_EQ(Run("log.join()"), "early,xy,text,late");
  // Another window counts its own ids.
  EXPECT_EQ(Run(Frame(1), "setTimeout(() => {}, 0)"), "1");
  // The delay is a WebIDL long: ToInt32, negative as 0.
  EXPECT_EQ(Run("log = [];"
                "setTimeout(() => log.push('wrapped'), 2 ** 32 + 3);"
                "setTimeout(() => log.push('negative'), -50); 0"),
            "0");
  RunFor(0);
  EXPECT_EQ(Run("log.join()"), "negative");
  RunFor(3);
  EXPECT_EQ(Run("log.join()"), "negative,wrapped");
}

// DOMTimer::RemoveByID: clearTimeout and clearInterval clear either kind,
// also from within the interval's own callback; unknown ids are ignored.
TEST_F(PageGlobalsTest, ClearingStopsATimerOfEitherKind) {
  Open(0);
  Run("globalThis.n = 0; globalThis.t = 0;"
      "const id = setInterval(() => { if (++n === 3) clearInterval(id); }, 2);"
      "const once = setTimeout(() => { t = 1; }, 1);"
      "clearInterval(once); clearTimeout(12345); clearTimeout('x');");
  RunFor(100);
  EXPECT_EQ(Run("n + ',' + t"), "3,0");
}

// DOMTimer's constructor and Fired: a timer set while another runs is
// nested one level deeper; from level 5 a delay under 4 ms becomes 4 ms.
// Single shots are not raised to 1 ms (SetTimeoutWithoutClamp, on in
// Chromium 108); intervals are, and from their fifth beat they repeat
// every 4 ms at least.
TEST_F(PageGlobalsTest, NestedTimersAreClampedFromTheFifthLevel) {
  Open(0);
  Run("globalThis.count = 0;"
      "function again() { ++count; setTimeout(again, 0); }"
      "setTimeout(again, 0);");
  RunFor(0);
  EXPECT_EQ(Run("count"), "4");  // Levels 1 to 4 run at once.
  RunFor(3.5);
  EXPECT_EQ(Run("count"), "4");
  RunFor(0.5);
  EXPECT_EQ(Run("count"), "5");
  RunFor(4);
  EXPECT_EQ(Run("count"), "6");

  Open(0);
  Run(Frame(0),
      "globalThis.beats = [];"
      "setInterval(() => beats.push(performance_now()), 0);"
      "function performance_now() { return beats.length; }");
  // Beats at 1, 2, 3 and 4 ms, then every 4 ms: 8, 12.
  const struct {
    double advance;
    const char* beats;
  } steps[] = {{0.5, "0"}, {0.5, "1"}, {1, "2"}, {1, "3"},
               {1, "4"},   {3, "4"},   {1, "5"}, {4, "6"}};
  for (const auto& step : steps) {
    RunFor(step.advance);
    EXPECT_EQ(Run(Frame(0), "beats.length"), step.beats)
        << "at " << process_->tasks().Now() << " ms";
  }
}

// Blink's microtask checkpoints: at the end of every task, and when a
// script run from outside (ExecuteJavaScript) returns; queueMicrotask
// (WindowOrWorkerGlobalScope::queueMicrotask) and Promise jobs share the
// queue, in order.
TEST_F(PageGlobalsTest, MicrotasksRunAtTheEndOfEveryTask) {
  Open(0);
  Run("globalThis.log = [];"
      "Promise.resolve().then(() => log.push('promise'));"
      "queueMicrotask(() => log.push('microtask'));"
      "log.push('script');"
      "setTimeout(() => {"
      "  log.push('task1');"
      "  queueMicrotask(() => log.push('task1 microtask'));"
      "  Promise.resolve().then(() => log.push('task1 promise'));"
      "}, 0);"
      "setTimeout(() => log.push('task2'), 0);");
  EXPECT_EQ(Run("log.join()"), "script,promise,microtask");
  RunFor(0);
  EXPECT_EQ(Run("log.join()"),
            "script,promise,microtask,task1,task1 microtask,task1 promise,"
            "task2");
  EXPECT_EQ(Run("try { queueMicrotask(1) } catch (e) { e.message }"),
            "Failed to execute 'queueMicrotask' on 'Window': parameter 1 is "
            "not of type 'Function'.");
  EXPECT_EQ(Run("try { setTimeout() } catch (e) { e.message }"),
            "Failed to execute 'setTimeout' on 'Window': 1 argument "
            "required, but only 0 present.");
}

// ScheduledAction::Execute reports what a callback throws as any uncaught
// error (V8Initializer's message handler, OnUncaughtException), and the
// loop goes on with the next task; a throwing microtask likewise.
TEST_F(PageGlobalsTest, ACallbackThatThrowsIsReportedAndLaterTasksRun) {
  Open(0);
  Run("globalThis.after = 0;"
      "setTimeout(() => { throw new Error('in timer'); }, 1);"
      "setTimeout(() => { queueMicrotask(() => { throw new Error('in mt') });"
      "                   after = 1; }, 2);"
      "setTimeout(() => { after = 2; }, 3);");
  const int before = app_->CallCount("OnUncaughtException");
  RunFor(3);
  EXPECT_EQ(app_->CallCount("OnUncaughtException"), before + 2);
  EXPECT_EQ(Run("after"), "2");
}

// Blink's RejectedPromises: a promise rejected with no handler is queued
// (RejectedWithNoHandler), leaves the queue when a handler is added in time
// (HandlerAdded), and is reported in a task of its own (ProcessQueue,
// ProcessQueueNow) when it still has none (HasHandler), as an error
// "Uncaught (in promise) ..." at the rejection's place
// (ThreadDebugger::PromiseRejected). A handler added after the report
// revokes it in DevTools only; CEF's OnUncaughtException hears of none.
TEST_F(PageGlobalsTest, UnhandledRejectionsAreReportedInALaterTask) {
  std::vector<std::string> errors;
  process_->set_uncaught_exception_observer(
      [&](CefRefPtr<CefFrame>, CefRefPtr<CefV8Exception> exception) {
        errors.push_back(exception->GetMessage().ToString() + " @" +
                         exception->GetScriptResourceName().ToString() + ":" +
                         std::to_string(exception->GetLineNumber()));
      });
  Open(0);
  const int uncaught = app_->CallCount("OnUncaughtException");
  const struct {
    const char* label;
    const char* code;
    std::vector<std::string> errors;
  } kCases[] = {
      {"a value", "Promise.reject('oops');",
       {"Uncaught (in promise) oops @https://page.test/t.js:1"}},
      {"an error, where it was made", "\nconst e = new Error('boom');\n"
       "Promise.reject(e);",
       {"Uncaught (in promise) Error: boom @https://page.test/t.js:2"}},
      {"an async function that throws",
       "(async () => { throw new TypeError('bad'); })();",
       {"Uncaught (in promise) TypeError: bad @https://page.test/t.js:1"}},
      {"handled in the same script", "Promise.reject(1).catch(() => {});",
       {}},
      {"handled by a microtask",
       "const p = Promise.reject(2);"
       "Promise.resolve().then(() => p.catch(() => {}));",
       {}},
      {"two, in order", "Promise.reject(3); Promise.reject(4);",
       {"Uncaught (in promise) 3 @https://page.test/t.js:1",
        "Uncaught (in promise) 4 @https://page.test/t.js:1"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.label);
    errors.clear();
    Run("{" + std::string(c.code) + "}");
    EXPECT_TRUE(errors.empty()) << "reported within the script's task";
    RunFor(0);
    EXPECT_EQ(errors, c.errors);
  }
  // Reported once; a handler added later runs and reports nothing more.
  errors.clear();
  Run("globalThis.late = Promise.reject('late');");
  RunFor(0);
  Run("late.catch((v) => { globalThis.caught = v; });");
  RunFor(10);
  EXPECT_EQ(errors,
            std::vector<std::string>{
                "Uncaught (in promise) late @https://page.test/t.js:1"});
  EXPECT_EQ(Run("caught"), "late");
  EXPECT_EQ(app_->CallCount("OnUncaughtException"), uncaught);
  process_->set_uncaught_exception_observer(nullptr);
}

// DOMTimer::ContextDestroyed: a document's timers stop with its context;
// the frame's next document starts without them.
TEST_F(PageGlobalsTest, TimersOfAReleasedContextNeverRun) {
  Open(1);
  Run(Frame(1), "setTimeout(() => { parent.first = true; }, 1)");
  RunFor(1);
  EXPECT_EQ(Run("String(globalThis.first)"), "true");
  Run(Frame(1),
      "setTimeout(() => { parent.second = true; }, 5);"
      "setInterval(() => { parent.third = true; }, 5);");
  process_->LoadFrame(Frame(1), "https://page.test/next.html");
  RunFor(50);
  EXPECT_EQ(Run("String(globalThis.second) + String(globalThis.third)"),
            "undefinedundefined");
  EXPECT_TRUE(process_->tasks().empty());
}

// V8ConsoleMessage::createForConsoleAPI: the arguments' texts joined by
// spaces (V8ValueStringBuilder), at the calling script's URL and line; the
// level by ThreadDebuggerCommonImpl::V8MessageLevelToMessageLevel and
// CefBrowserContentsDelegate::DidAddMessageToConsole.
TEST_F(PageGlobalsTest, ConsoleCallsReachTheSinkWithCefLevelsAndPlace) {
  Open(1);
  const struct {
    const char* method;
    cef_log_severity_t level;
  } levels[] = {{"log", LOGSEVERITY_INFO},
                {"info", LOGSEVERITY_INFO},
                {"warn", LOGSEVERITY_WARNING},
                {"error", LOGSEVERITY_ERROR},
                {"debug", LOGSEVERITY_DEBUG}};
  for (const auto& entry : levels) {
    SCOPED_TRACE(entry.method);
    console_.clear();
    console_frames_.clear();
    Frame(1)->EvaluateScript(
        std::string("\n\nconsole.") + entry.method + "('m', 1)",
        "https://page.test/app.js", 10);
    ASSERT_EQ(console_.size(), 1u);
    EXPECT_EQ(console_[0].level, entry.level);
    EXPECT_EQ(Utf8(console_[0].message), "m 1");
    EXPECT_EQ(Utf8(console_[0].source), "https://page.test/app.js");
    // Line 3 of the script: CEF 108 drops the start line (frame_impl.cc).
    EXPECT_EQ(console_[0].line, 3);
    EXPECT_EQ(console_frames_[0].get(), Frame(1).get());
  }
}

TEST_F(PageGlobalsTest, ConsoleTextIsV8ValueStringBuilders) {
  Open(0);
  const struct {
    const char* arguments;
    const char* text;
  } cases[] = {
      {"'a', 1, true, null, undefined", "a 1 true null undefined"},
      // Arrays flatten, without null and undefined items; cycles stop.
      {"[1, [2, null], undefined]", "1,2,,"},
      {"(() => { const a = [1]; a.push(a); return a; })()", "1,"},
      {"{}, new Map()", "[object Object] [object Map]"},
      {"Symbol('s'), Symbol(), 10n", "Symbol(s) Symbol() 10n"},
      {"new String('w'), new Number(2), Object(3n)", "w 2 3n"},
      {"new Proxy({}, {})", "[object Proxy]"},
      {"new Error('e'), /r/g", "Error: e /r/g"},
      // A text that throws is empty; the call goes on.
      {"'x', { [Symbol.toStringTag]: 'T' }, (() => { const f = () => 1;"
       " f.toString = () => { throw 1 }; return f; })(), 'y'",
       "x [object T]  y"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    console_.clear();
    EXPECT_EQ(Run(std::string("console.log(") + c.arguments + "); 'ran'"),
              "ran");
    ASSERT_EQ(console_.size(), 1u);
    EXPECT_EQ(Utf8(console_[0].message), c.text);
  }
}

// Each of V8's console methods as V8Console (src/inspector/v8-console.cc)
// reports it and V8ConsoleMessage::createForConsoleAPI levels it: count
// and timeEnd at kMessageDebug, assert at kMessageError; Blink's levels
// then CEF's (CefBrowserContentsDelegate::DidAddMessageToConsole). Those
// with nothing to say send nothing, nor does an empty text
// (ChromeClientImpl::AddMessageToConsole drops a null message).
TEST_F(PageGlobalsTest, EveryConsoleMethodReportsAsV8DoesWithItsLevel) {
  Open(0);
  const struct {
    const char* calls;
    const char* lines;  // level:text, one per message, joined by |
  } cases[] = {
      {"console.dir('d', 1); console.dirxml('x'); console.table('t')",
       "I:d 1|I:x|I:t"},
      {"console.trace(); console.trace('t %d', 2.5)",
       "I:console.trace|I:t %d 2"},
      {"console.group(); console.groupCollapsed('g'); console.groupEnd()",
       "I:console.group|I:g|I:console.groupEnd"},
      {"console.assert(false); console.assert(0, 'a', 1);"
       " console.assert(true, 'no'); console.assert('yes', 'no')",
       "E:console.assert|E:a 1"},
      {"console.count(); console.count(); console.count('x');"
       " console.count(undefined); console.count({})",
       "D:default: 1|D:default: 2|D:x: 1|D:default: 3|D:[object Object]: 1"},
      {"console.count('c'); console.countReset('c'); console.count('c');"
       " console.countReset('none')",
       "D:c: 1|D:c: 1|W:Count for 'none' does not exist"},
      {"console.time('t'); console.time('t'); console.timeLog('t', 'more');"
       " console.timeEnd('t'); console.timeEnd('t'); console.timeLog()",
       "W:Timer 't' already exists|I:t: 0 ms more|D:t: 0 ms|"
       "W:Timer 't' does not exist|W:Timer 'default' does not exist"},
      {"console.log(); console.log(''); console.error(''); console.clear();"
       " console.timeStamp('s'); console.profile(); console.profileEnd()",
       ""},
      {"console.log('', ''); console.warn('w')", "I: |W:w"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.calls);
    console_.clear();
    EXPECT_EQ(Run(std::string(c.calls) + "; 'ran'"), "ran");
    std::string lines;
    for (const cefsim::ConsoleMessage& m : console_) {
      if (!lines.empty())
        lines += '|';
      lines += m.level == LOGSEVERITY_DEBUG     ? "D:"
               : m.level == LOGSEVERITY_WARNING ? "W:"
               : m.level == LOGSEVERITY_ERROR   ? "E:"
                                                : "I:";
      lines += Utf8(m.message);
    }
    EXPECT_EQ(lines, c.lines);
  }
  // The timers read the render thread's clock.
  console_.clear();
  Run("console.time()");
  RunFor(12.5);
  Run("console.timeEnd()");
  ASSERT_EQ(console_.size(), 1u);
  EXPECT_EQ(Utf8(console_[0].message), "default: 12.5 ms");
}

// V8's console builtins convert the format specifiers' arguments
// (Formatter in src/builtins/builtins-console.cc) and leave the text as it
// is: %d and %i are parseInt(x, 10), %f parseFloat, %s String(x) with its
// own specifiers taking the next arguments, %c %o %O %_ keep theirs, %%
// takes none; assert formats from its second argument; dir does not.
TEST_F(PageGlobalsTest, FormatSpecifiersConvertTheirArgumentsAsV8s) {
  Open(0);
  const struct {
    const char* call;
    const char* text;
  } cases[] = {
      {"console.log('%d %i %f', 3.7, '-9.9x', '1.5e3')", "%d %i %f 3 -9 1500"},
      {"console.log('%d|%f', 'x', Symbol('s'))", "%d|%f NaN NaN"},
      {"console.log('%o %O %c %_ %i', 1.5, 2.5, 'c', 3.5, 4.5)",
       "%o %O %c %_ %i 1.5 2.5 c 3.5 4"},
      {"console.log('%% %x %d', 1.5, 2.5)", "%% %x %d 1 2.5"},
      {"console.log('%s %d', {toString: () => 'in %d'}, 8.5, 9.5)",
       "%s %d in %d 8 9"},
      {"console.log('%d', 10n, 7.5)", "%d 10 7.5"},
      {"console.log('no specifiers %', 1.5)", "no specifiers % 1.5"},
      {"console.log(1.5, '%d', 2.5)", "1.5 %d 2.5"},
      {"console.assert(false, '%i', 6.5)", "%i 6"},
      {"console.dir('%i', 6.5)", "%i 6.5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    console_.clear();
    EXPECT_EQ(Run(std::string(c.call) + "; 'ran'"), "ran");
    ASSERT_EQ(console_.size(), 1u);
    EXPECT_EQ(Utf8(console_[0].message), c.text);
  }
  // The intrinsics, not what a page put in their place; what a conversion
  // throws reaches the page and nothing is sent.
  console_.clear();
  EXPECT_EQ(Run("parseInt = String = () => 'page';"
                " console.log('%d %s', 2.5, 3); 'ran'"),
            "ran");
  ASSERT_EQ(console_.size(), 1u);
  EXPECT_EQ(Utf8(console_[0].message), "%d %s 2 3");
  console_.clear();
  EXPECT_EQ(Run("try { console.log('%d', {[Symbol.toPrimitive]() {"
                " throw new Error('no number') }}) } catch (e) { e.message }"),
            "no number");
  EXPECT_TRUE(console_.empty());
}

// Location's getters (core/frame/location.cc over KURL) and the origin's
// serialization (SecurityOrigin::ToString).
TEST_F(PageGlobalsTest, LocationReadsTheDocumentsUrl) {
  const struct {
    const char* url;
    const char*
        parts;  // origin|protocol|host|hostname|port|pathname|search|hash
  } cases[] = {
      {"https://user@Page.Test:8443/a/b.html?q=1#h",
       "https://page.test:8443|https:|page.test:8443|page.test|8443|/a/b.html|"
       "?q=1|#h"},
      {"https://page.test:443/",
       "https://page.test|https:|page.test|"
       "page.test||/||"},
      {"http://page.test", "http://page.test|http:|page.test|page.test||/||"},
      {"https://page.test/p?#",
       "https://page.test|https:|page.test|page.test|"
       "|/p||"},
      {"file:///dir/p.html#top", "file://|file:||||/dir/p.html||#top"},
      {"data:text/html,hi?x", "null|data:||||text/html,hi|?x|"},
      {"about:blank", "null|about:||||blank||"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    Open(0, c.url);
    EXPECT_EQ(Run("[location.origin, location.protocol, location.host,"
                  " location.hostname, location.port, location.pathname,"
                  " location.search, location.hash].join('|')"),
              c.parts);
    EXPECT_EQ(Run("location.href === String(location) &&"
                  " location.href === location.toString() && location.href"),
              c.url);
  }
  // [LegacyUnforgeable]: neither the members nor window.location go.
  EXPECT_EQ(Run("delete location.href; delete window.location;"
                "typeof location.href"),
            "string");
}

// WebIDL's interface prototype objects carry Symbol.toStringTag (Blink's
// generated V8Window, V8Location and V8Crypto templates), so
// Object.prototype.toString names the platform object; a cross-origin
// window answers undefined for the tag (V8CrossOriginCallbackInfo's
// fallback), so it stays "[object Object]".
TEST_F(PageGlobalsTest, PlatformObjectsAreTaggedOnTheirPrototypes) {
  Open(1);
  const struct {
    const char* object;
    const char* tag;
  } cases[] = {{"window", "Window"},
               {"globalThis", "Window"},
               {"frames[0]", "Window"},
               {"location", "Location"},
               {"crypto", "Crypto"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.object);
    const std::string object = c.object;
    EXPECT_EQ(Run("Object.prototype.toString.call(" + object + ")"),
              std::string("[object ") + c.tag + "]");
    // On the prototype, not the object: read-only, not enumerable,
    // configurable.
    EXPECT_EQ(
        Run("{ const d = Object.getOwnPropertyDescriptor("
            "Object.getPrototypeOf(" +
            object + "), Symbol.toStringTag); [Object.getOwnPropertySymbols(" +
            object +
            ").length, d.value, d.writable, d.enumerable,"
            " d.configurable].join() }"),
        std::string("0,") + c.tag + ",false,false,true");
  }
  Open(2, "https://sub.test/", cefsim::MainFrame::kRemote);
  EXPECT_EQ(Run(Frame(1), "Object.prototype.toString.call(parent)"),
            "[object Object]");
}

// LocalDOMWindow::name and setName: the frame's browsing context name,
// from its iframe's name attribute (HTMLFrameOwnerElement's name at the
// frame's creation), set by a page as a string and kept when the frame
// loads another document. CEF's render_frame_util::GetName gives that name,
// else Blink's unique name (UniqueNameHelper::GenerateNameForNewChildFrame).
TEST_F(PageGlobalsTest, WindowNameIsTheFramesNameAndTakesAString) {
  Open(3, "https://page.test/", cefsim::MainFrame::kLocal,
       {"left", "", "left"});
  struct Case {
    size_t frame;
    const char* window_name;  // JSON.
    const char* cef_name;
  } const kCases[] = {
      {0, "\"\"", ""},
      {1, "\"left\"", "left"},
      // Unnamed: CEF gives Blink's unique name.
      {2, "\"\"", "<!--framePath //<!--frame1-->-->"},
      // A name an earlier sibling has: CEF gives it all the same.
      {3, "\"left\"", "left"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.frame);
    EXPECT_EQ(Run(Frame(c.frame), "JSON.stringify(name)"), c.window_name);
    EXPECT_EQ(Frame(c.frame)->GetName().ToString(), c.cef_name);
  }
  EXPECT_EQ(Run("[frames[0].name, frames[1].name].join()"), "left,");
  EXPECT_EQ(Run(Frame(2), "name = 5; typeof name + ':' + name"), "string:5");
  EXPECT_EQ(Run("frames[1].name"), "5");
  EXPECT_EQ(Frame(2)->GetName().ToString(), "5");
  // The name belongs to the frame, not the document: a new one keeps it.
  process_->LoadFrame(Frame(2), "https://page.test/next");
  EXPECT_EQ(Run(Frame(2), "name"), "5");
  EXPECT_EQ(Run(Frame(2),
                "try { name = {toString() { throw 7 } } } catch "
                "(e) { e + ':' + name }"),
            "7:5");
}

// LocalDOMWindow's origin (SecurityOrigin::ToString) and its secure
// context (network::IsOriginPotentiallyTrustworthy, for the document and
// each ancestor).
TEST_F(PageGlobalsTest, OriginAndIsSecureContextFollowTheDocument) {
  const struct {
    const char* url;
    const char* facts;  // origin|isSecureContext
  } cases[] = {
      {"https://Page.Test:443/a?b#c", "https://page.test|true"},
      {"http://page.test/", "http://page.test|false"},
      {"http://localhost:8080/", "http://localhost:8080|true"},
      {"http://app.localhost/", "http://app.localhost|true"},
      {"http://127.0.0.1/", "http://127.0.0.1|true"},
      {"http://127.0.0.1.page.test/", "http://127.0.0.1.page.test|false"},
      {"http://[::1]:81/", "http://[::1]:81|true"},
      {"file:///dir/p.html", "null|true"},  // No file access here.
      {"data:text/html,hi", "null|false"},
      {"about:blank", "null|false"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    Open(0, c.url);
    EXPECT_EQ(Run("origin + '|' + isSecureContext"), c.facts);
  }
  // A secure document under an insecure parent is not a secure context.
  Open(1, "http://page.test/");
  process_->LoadFrame(Frame(1), "https://page.test/sub.html");
  EXPECT_EQ(Run(Frame(1), "origin + '|' + isSecureContext"),
            "https://page.test|false");
  // Both are the window's own accessors; origin is [Replaceable].
  EXPECT_EQ(Run("const d = Object.getOwnPropertyDescriptor(self, 'origin');"
                "const s = Object.getOwnPropertyDescriptor(self,"
                "    'isSecureContext');"
                "[d.get.name, d.set.name, d.enumerable, d.configurable,"
                " s.get.name, s.set, s.enumerable].join()"),
            "get origin,set origin,true,true,get isSecureContext,,true");
  EXPECT_EQ(
      Run("origin = 5; typeof origin + ':' +"
          " typeof Object.getOwnPropertyDescriptor(self, 'origin').value"),
      "number:number");
}

// Crypto::randomUUID (base::GUID::GenerateRandomV4), a [SecureContext]
// operation.
TEST_F(PageGlobalsTest, RandomUUIDIsAVersion4UuidOnSecureContextsOnly) {
  Open(0);
  EXPECT_EQ(Run("const form ="
                "    /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-"
                "[0-9a-f]{12}$/;"
                "const seen = new Set();"
                "for (let i = 0; i < 200; ++i) {"
                "  const id = crypto.randomUUID();"
                "  if (!form.test(id)) throw new Error(id);"
                "  seen.add(id);"
                "}"
                "seen.size"),
            "200");
  EXPECT_EQ(Run("const f = Object.getPrototypeOf(crypto).randomUUID;"
                "[f.length, f.name, crypto.hasOwnProperty('randomUUID')]"
                ".join()"),
            "0,randomUUID,false");
  EXPECT_EQ(Run("try { Object.getPrototypeOf(crypto).randomUUID.call({}) }"
                " catch (e) { e.message }"),
            "Illegal invocation");
  Open(0, "http://page.test/");
  EXPECT_EQ(
      Run("typeof crypto.randomUUID + ' ' + typeof crypto.getRandomValues"),
      "undefined function");
}

// Crypto::getRandomValues and the bindings of its argument (NotShared
// ArrayBufferView).
TEST_F(PageGlobalsTest, GetRandomValuesChecksTheViewAndFillsIt) {
  Open(0);
  const struct {
    const char* view;
    const char* outcome;
  } cases[] = {
      {"new Int8Array(8)", "filled"},
      {"new Uint8Array(65536)", "filled"},
      {"new Uint8ClampedArray(8)", "filled"},
      {"new Int16Array(8)", "filled"},
      {"new Uint16Array(8)", "filled"},
      {"new Int32Array(8)", "filled"},
      {"new Uint32Array(16384)", "filled"},
      {"new BigInt64Array(8)", "filled"},
      {"new BigUint64Array(8)", "filled"},
      {"new Uint8Array(0)", "empty"},
      {"new Float32Array(8)",
       "DOMException TypeMismatchError 17: Failed to execute "
       "'getRandomValues' on 'Crypto': The provided ArrayBufferView is of "
       "type 'Float32', which is not an integer array type."},
      {"new Float64Array(1)",
       "DOMException TypeMismatchError 17: Failed to execute "
       "'getRandomValues' on 'Crypto': The provided ArrayBufferView is of "
       "type 'Float64', which is not an integer array type."},
      {"new DataView(new ArrayBuffer(8))",
       "DOMException TypeMismatchError 17: Failed to execute "
       "'getRandomValues' on 'Crypto': The provided ArrayBufferView is of "
       "type 'DataView', which is not an integer array type."},
      {"new Uint8Array(65537)",
       "DOMException QuotaExceededError 22: Failed to execute "
       "'getRandomValues' on 'Crypto': The ArrayBufferView's byte length "
       "(65537) exceeds the number of bytes of entropy available via this "
       "API (65536)."},
      {"new Uint32Array(16385)",
       "DOMException QuotaExceededError 22: Failed to execute "
       "'getRandomValues' on 'Crypto': The ArrayBufferView's byte length "
       "(65540) exceeds the number of bytes of entropy available via this "
       "API (65536)."},
      {"new ArrayBuffer(8)",
       "TypeError: Failed to execute 'getRandomValues' on 'Crypto': "
       "parameter 1 is not of type 'ArrayBufferView'."},
      {"[1, 2]",
       "TypeError: Failed to execute 'getRandomValues' on 'Crypto': "
       "parameter 1 is not of type 'ArrayBufferView'."},
      {"new Uint8Array(new SharedArrayBuffer(8))",
       "TypeError: Failed to execute 'getRandomValues' on 'Crypto': The "
       "provided ArrayBufferView value must not be shared."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.view);
    EXPECT_EQ(Run(std::string("(() => { const v = ") + c.view +
                  ";"
                  "try {"
                  "  if (crypto.getRandomValues(v) !== v) return 'another';"
                  "  if (v.byteLength === 0) return 'empty';"
                  "  const bytes = new Uint8Array(v.buffer);"
                  // 8 zero bytes in a row: 1 in 2^64 by chance.
                  "  for (let i = 0; i + 8 <= bytes.length; i += 8)"
                  "    if (bytes.slice(i, i + 8).every(b => b === 0))"
                  "      return 'zeros at ' + i;"
                  "  return 'filled';"
                  "} catch (e) {"
                  "  if (e instanceof DOMException)"
                  "    return 'DOMException ' + e.name + ' ' + e.code + ': ' +"
                  "           e.message;"
                  "  return e.name + ': ' + e.message;"
                  "} })()"),
              c.outcome);
  }
  // Only the view's own bytes change.
  EXPECT_EQ(Run("const all = new Uint8Array(48);"
                "crypto.getRandomValues(all.subarray(16, 32));"
                "all.slice(0, 16).every(b => b === 0) &&"
                " all.slice(32).every(b => b === 0) &&"
                " !all.slice(16, 32).every(b => b === 0)"),
            "true");
  EXPECT_EQ(Run("try { crypto.getRandomValues() } catch (e) { e.message }"),
            "Failed to execute 'getRandomValues' on 'Crypto': 1 argument "
            "required, but only 0 present.");
  EXPECT_EQ(Run("try { crypto.getRandomValues.call({}, new Uint8Array(1)) }"
                "catch (e) { e.constructor.name + ': ' + e.message }"),
            "TypeError: Illegal invocation");
}

// DOMException (core/dom/dom_exception.cc): a name, a message, the legacy
// code, Error.prototype behind its prototype.
TEST_F(PageGlobalsTest, DOMExceptionHasNameMessageAndLegacyCode) {
  Open(0);
  EXPECT_EQ(Run("const e = new DOMException('m', 'SecurityError');"
                "[e.name, e.message, e.code, e instanceof Error,"
                " Object.prototype.toString.call(e),"
                " new DOMException().name, new DOMException('x', 'Own').code]"
                ".join()"),
            "SecurityError,m,18,true,[object DOMException],Error,0");
  EXPECT_EQ(Run("try { DOMException() } catch (e) { e.constructor.name }"),
            "TypeError");
  // dom_exception.idl's constants, on the interface and its prototype.
  EXPECT_EQ(Run("[DOMException.INDEX_SIZE_ERR, DOMException.VALIDATION_ERR,"
                " DOMException.prototype.DATA_CLONE_ERR,"
                " new DOMException('', 'AbortError').code ==="
                "     DOMException.ABORT_ERR,"
                " Object.keys(DOMException).length].join()"),
            "1,16,25,true,25");
}

// The window as Blink's EventTarget (EventTarget::addEventListener,
// FireEventListeners): Window.prototype, then EventTarget.prototype, no
// own methods, and the error event an ErrorEvent that listeners and
// onerror hear in the order they were added.
TEST_F(PageGlobalsTest, TheWindowIsAnEventTargetThroughItsPrototype) {
  Open(1);
  EXPECT_EQ(Run("const w = Object.getPrototypeOf(window);"
                "[Object.getPrototypeOf(w) === EventTarget.prototype,"
                " Object.prototype.toString.call(window),"
                " window.hasOwnProperty('addEventListener'),"
                " window instanceof EventTarget, typeof Window].join()"),
            "true,[object Window],false,true,undefined");
  Run("globalThis.heard = [];"
      "addEventListener('error', (e) => heard.push('listener ' +"
      "    [e.constructor.name, e.isTrusted, e.cancelable, e.message,"
      "     e.lineno, e.target === window].join('/')));"
      "onerror = (message, source, line) => {"
      "  heard.push('onerror ' + line); return true; };"
      "addEventListener('error', (e) => heard.push("
      "    'after ' + e.defaultPrevented));");
  Run("setTimeout(() => { throw new Error('boom'); }, 0)");
  RunFor(0);
  EXPECT_EQ(Run("heard.join()"),
            "listener ErrorEvent/true/true/Uncaught Error: boom/1/true,"
            "onerror 1,after true");
  // onerror returned true: the error is left off the console.
  EXPECT_TRUE(console_.empty());
  // Another same-origin window's methods act on the window they are
  // called on.
  EXPECT_EQ(Run(Frame(1),
                "globalThis.got = 0;"
                "parent.addEventListener.call(window, 'x', () => ++got);"
                "dispatchEvent(new Event('x')) + ':' + got"),
            "true:1");
}

// Dispatch at a target without a parent (EventTarget::FireEventListeners,
// Event::preventDefault, the bindings of addEventListener and
// dispatchEvent), as the differential suite shows Chromium 108.
TEST_F(PageGlobalsTest, EventsRunTheirListenersInOrderAtOneTarget) {
  Open(0);
  const struct {
    const char* code;
    const char* result;
  } cases[] = {
      {"const t = new EventTarget(), seen = [];"
       "t.addEventListener('x', () => seen.push('bubble'));"
       "t.addEventListener('x', () => seen.push('capture'), true);"
       "t.addEventListener('x', () => seen.push('once'), {once: true});"
       "t.addEventListener('x', {handleEvent() { seen.push('object'); }});"
       "const e = new Event('x'); t.dispatchEvent(e); t.dispatchEvent(e);"
       "seen.join() + '|' + e.eventPhase + (e.currentTarget === t) +"
       "    e.composedPath().length",
       "bubble,capture,once,object,bubble,capture,object|0true0"},
      {"const t = new EventTarget(), seen = [];"
       "t.addEventListener('x', (e) => { seen.push(1);"
       "    e.stopImmediatePropagation(); });"
       "t.addEventListener('x', () => seen.push(2));"
       "t.dispatchEvent(new Event('x')); seen.join()",
       "1"},
      {"const t = new EventTarget(), p = new EventTarget();"
       "t.addEventListener('x', (e) => e.preventDefault());"
       "p.addEventListener('x', (e) => e.preventDefault(), {passive: true});"
       "[t.dispatchEvent(new Event('x')),"
       " t.dispatchEvent(new Event('x', {cancelable: true})),"
       " p.dispatchEvent(new Event('x', {cancelable: true}))].join()",
       "true,false,true"},
      {"const t = new EventTarget(); let n = 0; const f = () => ++n;"
       "t.addEventListener('x', f); t.addEventListener('x', f);"
       "t.dispatchEvent(new Event('x')); t.removeEventListener('x', f);"
       "t.dispatchEvent(new Event('x')); n",
       "1"},
      {"const t = new EventTarget(); let m;"
       "t.addEventListener('x', (e) => { try { t.dispatchEvent(e); }"
       "    catch (error) { m = error.name + ' ' + error.message; } });"
       "t.dispatchEvent(new Event('x')); m",
       "InvalidStateError Failed to execute 'dispatchEvent' on "
       "'EventTarget': The event is already being dispatched."},
      {"addEventListener('x', 1)",
       "exception: Uncaught TypeError: Failed to execute 'addEventListener' "
       "on 'EventTarget': parameter 2 is not of type 'Object'."},
      {"addEventListener('x')",
       "exception: Uncaught TypeError: Failed to execute 'addEventListener' "
       "on 'EventTarget': 2 arguments required, but only 1 present."},
      {"dispatchEvent({})",
       "exception: Uncaught TypeError: Failed to execute 'dispatchEvent' on "
       "'EventTarget': parameter 1 is not of type 'Event'."},
      {"EventTarget.prototype.addEventListener.call({}, 'x', () => {})",
       "exception: Uncaught TypeError: Illegal invocation"},
      {"new Event('x', 1)",
       "exception: Uncaught TypeError: Failed to construct 'Event': The "
       "provided value is not of type 'EventInit'."},
      {"Event('x')",
       "exception: Uncaught TypeError: Failed to construct 'Event': Please "
       "use the 'new' operator, this DOM object constructor cannot be called "
       "as a function."},
      {"const e = new Event('x', {bubbles: 1});"
       "[e.type, e.bubbles, e.cancelable, e.isTrusted, e.target,"
       " Object.getOwnPropertyNames(e).join('+'), Event.AT_TARGET,"
       " Object.prototype.toString.call(e)].join()",
       "x,true,false,false,,isTrusted,2,[object Event]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(Run(std::string("{") + c.code + "}"), c.result);
  }
}

// AbortController::abort and AbortSignal::SignalAbort: once, the
// listeners a signal removes before the 'abort' event, and
// AbortSignal.timeout on the render thread's clock.
TEST_F(PageGlobalsTest, AnAbortSignalAbortsOnceAndTimesOutOnTheLoopsClock) {
  Open(0);
  EXPECT_EQ(Run("globalThis.seen = []; {"
                "const c = new AbortController(), s = c.signal;"
                "s.onabort = (e) => seen.push('onabort ' + e.isTrusted);"
                "s.addEventListener('abort', () => seen.push('listener'));"
                "const t = new EventTarget();"
                "t.addEventListener('x', () => seen.push('ran'), {signal: s});"
                "c.abort(); c.abort('again');"
                "t.dispatchEvent(new Event('x'));"
                "[s.aborted, s.reason.name, s.reason.message, s.reason.code,"
                " seen.join('+'), c.signal === s].join() }"),
            "true,AbortError,signal is aborted without reason,20,"
            "onabort true+listener,true");
  EXPECT_EQ(Run("{ const c = new AbortController(); c.abort(5);"
                "try { c.signal.throwIfAborted(); } catch (e) { e } }"),
            "5");
  EXPECT_EQ(Run("try { new AbortSignal() } catch (e) { e.message }"),
            "Illegal constructor");
  EXPECT_EQ(Run("try { AbortSignal.timeout(-1) } catch (e) { e.message }"),
            "Failed to execute 'timeout' on 'AbortSignal': Value is outside "
            "the 'unsigned long long' value range.");
  EXPECT_EQ(
      Run("try { AbortSignal.timeout(Infinity) } catch (e) { e.message }"),
      "Failed to execute 'timeout' on 'AbortSignal': Value is infinite "
      "and not of type 'unsigned long long'.");
  Run("globalThis.timed = AbortSignal.timeout(10);"
      "setTimeout = () => { throw 'not this one'; };");
  RunFor(9);
  EXPECT_EQ(Run("String(timed.aborted)"), "false");
  RunFor(1);
  EXPECT_EQ(Run("timed.aborted + ' ' + timed.reason.name + ': ' +"
                " timed.reason.message"),
            "true TimeoutError: signal timed out");
}

// WindowOrWorkerGlobalScope::atob and btoa: Latin-1 in, HTML's
// forgiving-base64 out and back, InvalidCharacterError otherwise.
TEST_F(PageGlobalsTest, AtobAndBtoaAreForgivingBase64OfLatin1) {
  Open(0);
  const struct {
    const char* call;
    const char* result;
  } cases[] = {
      {"btoa('')", ""},
      {"btoa('a')", "YQ=="},
      {"btoa('ab')", "YWI="},
      {"btoa('abc')", "YWJj"},
      {"btoa('\\xff\\x00x')", "/wB4"},
      {"btoa(null)", "bnVsbA=="},
      {"atob(' Y W\\nJ j\\t')", "abc"},
      {"atob('YQ')", "a"},
      {"atob('YR')", "a"},  // Leftover bits are dropped.
      {"escape(atob('//8A'))", "%FF%FF%00"},
      {"btoa('\\u0100')",
       "InvalidCharacterError: Failed to execute 'btoa' on 'Window': The "
       "string to be encoded contains characters outside of the Latin1 "
       "range."},
      {"atob('YQ===')",
       "InvalidCharacterError: Failed to execute 'atob' on 'Window': The "
       "string to be decoded is not correctly encoded."},
      {"atob('Y')",
       "InvalidCharacterError: Failed to execute 'atob' on 'Window': The "
       "string to be decoded is not correctly encoded."},
      {"atob('YQ=')",
       "InvalidCharacterError: Failed to execute 'atob' on 'Window': The "
       "string to be decoded is not correctly encoded."},
      {"atob()",
       "TypeError: Failed to execute 'atob' on 'Window': 1 argument "
       "required, but only 0 present."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    EXPECT_EQ(RunCatching(c.call), c.result);
  }
}

// WindowOrWorkerGlobalScope::structuredClone over V8's serializer, with
// V8ScriptValueSerializer's rules for platform objects: a DOMException is
// cloned, other platform objects are a DataCloneError.
TEST_F(PageGlobalsTest, StructuredCloneCopiesWhatV8SerializesAndMovesBuffers) {
  Open(0);
  const struct {
    const char* code;
    const char* result;
  } cases[] = {
      {"const s = {a: [1, {b: 2n}], m: new Map([[1, 'x']])}; s.self = s;"
       "const c = structuredClone(s);"
       "[c !== s, c.self === c, c.a[1].b, c.m.get(1)].join()",
       "true,true,2,x"},
      {"const e = structuredClone(new DOMException('m', 'AbortError'));"
       "[e instanceof DOMException, e.name, e.message, e.code].join()",
       "true,AbortError,m,20"},
      {"const b = new Uint8Array([7, 8]).buffer;"
       "const c = structuredClone(b, {transfer: [b]});"
       "b.byteLength + ' ' + new Uint8Array(c).join('+')",
       "0 7+8"},
      {"structuredClone(() => {})",
       "DataCloneError: Failed to execute 'structuredClone' on 'Window': "
       "() => {} could not be cloned."},
      {"structuredClone({e: new Event('x')})",
       "DataCloneError: Failed to execute 'structuredClone' on 'Window': "
       "Event object could not be cloned."},
      {"structuredClone(new AbortController().signal)",
       "DataCloneError: Failed to execute 'structuredClone' on 'Window': "
       "AbortSignal object could not be cloned."},
      {"const b = new ArrayBuffer(1);"
       "structuredClone(1, {transfer: [b, b]})",
       "DataCloneError: Failed to execute 'structuredClone' on 'Window': "
       "ArrayBuffer at index 1 is a duplicate of an earlier ArrayBuffer."},
      {"structuredClone(1, 1)",
       "TypeError: Failed to execute 'structuredClone' on 'Window': The "
       "provided value is not of type 'StructuredSerializeOptions'."},
      {"structuredClone()",
       "TypeError: Failed to execute 'structuredClone' on 'Window': 1 "
       "argument required, but only 0 present."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(RunCatching(c.code), c.result);
  }
}

// TextEncoder::encode and encodeInto, TextDecoder::decode for UTF-8 with
// the Encoding standard's replacement, fatal, ignoreBOM and stream.
TEST_F(PageGlobalsTest, TextEncoderAndDecoderSpeakUtf8) {
  Open(0);
  const struct {
    const char* code;
    const char* result;
  } cases[] = {
      {"Array.from(new TextEncoder().encode('a\\u00e9\\ud800')).join()",
       "97,195,169,239,191,189"},
      {"const o = new Uint8Array(5);"
       "const r = new TextEncoder().encodeInto('a\\u00e9\\ud83d\\ude00', o);"
       "[r.read, r.written, o.join('+')].join()",
       "2,3,97+195+169+0+0"},
      {"escape(new TextDecoder().decode("
       "    new Uint8Array([0xef, 0xbb, 0xbf, 0x61, 0xff, 0xe2, 0x82, 0x41])))",
       "a%uFFFD%uFFFDA"},
      {"escape(new TextDecoder('utf8', {ignoreBOM: true}).decode("
       "    new Uint8Array([0xef, 0xbb, 0xbf])))",
       "%uFEFF"},
      {"const d = new TextDecoder(); let t = '';"
       "for (const b of [0xf0, 0x9f, 0x98, 0x80, 0xe4])"
       "  t += d.decode(new Uint8Array([b]), {stream: true});"
       "escape(t + d.decode())",
       "%uD83D%uDE00%uFFFD"},
      {"new TextDecoder('utf-8', {fatal: true}).decode("
       "    new Uint8Array([0xed, 0xa0, 0x80]))",
       "TypeError: Failed to execute 'decode' on 'TextDecoder': The encoded "
       "data was not valid."},
      {"new TextDecoder('latin1')",
       "RangeError: Failed to construct 'TextDecoder': The encoding label "
       "provided ('latin1') is invalid."},
      {"[new TextDecoder(' UTF-8 ').encoding, new TextEncoder().encoding,"
       " new TextDecoder(undefined, {fatal: 1}).fatal].join()",
       "utf-8,utf-8,true"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(RunCatching(c.code), c.result);
  }
}

// Performance::now: milliseconds since the document's time origin,
// coarsened to 100 microseconds, on the render thread's clock; timeOrigin
// on the epoch's.
TEST_F(PageGlobalsTest, PerformanceNowCountsFromTheDocumentsTimeOrigin) {
  RunFor(500);
  Open(0);
  EXPECT_EQ(Run("performance.now()"), "0");
  RunFor(12.345);
  EXPECT_EQ(Run("performance.now().toFixed(4)"), "12.3000");
  EXPECT_EQ(Run("Math.abs(performance.timeOrigin - Date.now()) < 60000 &&"
                " performance.toJSON().timeOrigin === performance.timeOrigin"
                " && Object.prototype.toString.call(performance)"),
            "[object Performance]");
  EXPECT_EQ(Run("new Event('x').timeStamp.toFixed(4)"), "12.3450");
  EXPECT_EQ(Run("try { performance.now.call({}) } catch (e) { e.message }"),
            "Illegal invocation");
}

// LocalDOMWindow's frames, length, parent and top, and the indexed access
// to child windows (V8Window's indexed getter): frames is the window,
// length counts every child frame, parent and top are the window itself in
// a main frame.
TEST_F(PageGlobalsTest, FrameNamesFollowTheFrameTree) {
  Open(2, "https://page.test/", cefsim::MainFrame::kLocal,
       {"subframe1", "subframe2"});
  EXPECT_EQ(Run("[frames === window, self === window, length, frames.length,"
                " parent === window, top === window,"
                " frames[0].name, frames[1].name, frames[2],"
                " Object.keys(window).filter(k => /^\\d+$/.test(k)).join('+')]"
                ".join()"),
            "true,true,2,2,true,true,subframe1,subframe2,,0+1");
  EXPECT_EQ(Run(Frame(2),
                "[parent === top, parent !== window, parent.frames[1] === "
                "window, parent[0].name, length, frames[0]].join()"),
            "true,true,true,subframe1,0,");
  // A child frame without a document yet still counts.
  Open(1);
  CefRefPtr<cefsim::Browser> partly = process_->CreateBrowser(3);
  process_->LoadFrame(partly->frames()[0], "https://page.test/");
  EXPECT_EQ(Run(partly->frames()[0], "length + ':' + frames[1]"), "3:null");
  process_->CloseBrowser(partly);
  // LocalDOMWindow::closed and opener: an attached window is open and was
  // opened by none; setting opener to null keeps it, another value
  // replaces it.
  EXPECT_EQ(Run("[closed, opener, frames[0].closed, frames[0].opener,"
                " (opener = null, opener), (opener = 3, opener)].join()"),
            "false,,false,,,3");
  // [Replaceable] names give way to a page's own; [LegacyUnforgeable] ones
  // do not.
  EXPECT_EQ(Run("var length = 'mine'; parent = 'p'; top = 't';"
                "[length, parent, top === window].join()"),
            "mine,p,true");
}

// A detached window has no parent or top (LocalDOMWindow::parent and top
// are null once the frame is gone) and is closed (LocalDOMWindow::closed).
TEST_F(PageGlobalsTest, ARemovedFramesWindowHasNoParentOrTop) {
  Open(1);
  Run(Frame(1), "globalThis.relatives = () => [parent, top];");
  Run("globalThis.kept = frames[0].relatives;");
  EXPECT_EQ(Run("kept()[0] === window"), "true");
  Run("globalThis.keptWindow = frames[0];");
  process_->RemoveFrame(Frame(1));
  EXPECT_EQ(Run("JSON.stringify(kept())"), "[null,null]");
  EXPECT_EQ(Run("keptWindow.closed"), "true");
}

// A parent in another render process: Blink's RemoteDOMWindow behind a
// cross-origin WindowProxy, never the frame's own window. What HTML's
// CrossOriginProperties allow is answered from the frame tree; the rest
// throws a SecurityError DOMException
// (DOMWindow::SanitizedCrossDomainAccessErrorMessage).
TEST_F(PageGlobalsTest, ARemoteParentIsACrossOriginProxy) {
  Open(2, "https://sub.test/", cefsim::MainFrame::kRemote,
       {"subframe1", "subframe2"});
  CefRefPtr<cefsim::Frame> sub = Frame(1);
  EXPECT_EQ(Run(sub,
                "[parent !== window, parent === top, typeof parent,"
                " parent.window === parent, parent.top === parent,"
                " parent.length, parent[0] === window, parent[1].name,"
                " parent.closed, parent.opener, typeof parent.then,"
                " Object.getPrototypeOf(parent), length].join()"),
            "true,true,object,true,true,2,true,subframe2,false,,undefined,,0");
  const char* const kAccesses[] = {
      "parent.document",
      "parent.uCef",
      "parent.x = 1",
      "delete parent.a",
      "parent[2]",
      "top.location",
      "String(parent)",
      "parent.postMessage",
      "Object.defineProperty(parent, 'y', {value: 1})",
  };
  for (const char* access : kAccesses) {
    SCOPED_TRACE(access);
    EXPECT_EQ(Run(sub, std::string("try { ") + access +
                           "; 'no error' } catch (e) {"
                           " (e instanceof DOMException) + ' ' + e.name +"
                           " ' ' + e.code + ': ' + e.message }"),
              "true SecurityError 18: Blocked a frame with origin "
              "\"https://sub.test\" from accessing a cross-origin frame.");
  }
}

// A window of another origin in this process, as Blink's V8Window answers
// once BindingSecurity::ShouldAllowAccessTo refused the access: its
// CrossOriginNamedGetter and CrossOriginIndexedGetter give window.idl's
// [CrossOrigin] members that are modelled, read as the accessed window
// reads them; everything else throws the SecurityError of
// DOMWindow::SanitizedCrossDomainAccessErrorMessage, with the accessing
// window's origin.
TEST_F(PageGlobalsTest,
       AnotherOriginsWindowInThisProcessGivesItsCrossOriginMembers) {
  browser_ = process_->CreateBrowser(2);
  process_->LoadFrame(Frame(0), "https://page.test/");
  process_->LoadFrame(Frame(1), "https://sub.page.test/");
  process_->LoadFrame(Frame(2), "https://page.test/two");
  ExpectReads({
      // The parent reads its cross-origin child.
      {0,
       "[frames[0].window === frames[0], frames[0].self === frames[0],"
       " frames[0].frames === frames[0], frames[0].parent === window,"
       " frames[0].top === window, frames[0].length, frames[0].closed,"
       " frames[0].opener, typeof frames[0].then].join()",
       "true,true,true,true,true,0,false,,undefined"},
      // The child reads its cross-origin parent.
      {1,
       "[parent === top, parent.length, parent[0] === window,"
       " parent[1] === parent.frames[1], parent.parent === parent].join()",
       "true,2,true,true,true"},
      // A sibling of the parent's origin reaches the parent through the
      // cross-origin one.
      {2,
       "[frames.parent[0].parent === parent, parent[0].top === top,"
       " parent[0].parent.location.pathname].join()",
       "true,true,/"},
      // A page's own value for a [Replaceable] name stays its own.
      {0, "self = 'mine'; frames[0].self === frames[0]", "true"},
  });
  const char* const kRefused[] = {
      "frames[0].name",
      "frames[0].uCef",
      "frames[0].location",
      "frames[0][0]",
      "frames[0].x = 1",
      "delete frames[0].self",
      "frames[0][0] = 1",
      "String(frames[0])",
      "frames[0].postMessage",
      "Object.defineProperty(frames[0], 'y', {value: 1})",
  };
  for (const char* access : kRefused) {
    SCOPED_TRACE(access);
    EXPECT_EQ(Run(std::string("try { ") + access +
                  "; 'no error' } catch (e) {"
                  " (e instanceof DOMException) + ' ' + e.name + ': ' +"
                  " e.message }"),
              "true SecurityError: Blocked a frame with origin "
              "\"https://page.test\" from accessing a cross-origin frame.");
  }
  // The child's refusal names its own origin.
  EXPECT_EQ(Run(Frame(1), "try { parent.uCef } catch (e) { e.message }"),
            "Blocked a frame with origin \"https://sub.page.test\" from "
            "accessing a cross-origin frame.");
}

// window[name] gives the child frame of that name (Blink's WindowProperties
// object, DOMWindow::AnonymousNamedGetter, and FrameTree::ScopedChild's
// first match), below the window's own properties and not enumerable; a
// cross-origin window lets its children's names through as well (HTML's
// CrossOriginGetOwnPropertyHelper, V8Window::CrossOriginNamedGetter).
TEST_F(PageGlobalsTest, AWindowNamesItsChildFrames) {
  browser_ = process_->CreateBrowser(4, cefsim::MainFrame::kLocal,
                                     cefsim::WebPreferences(),
                                     {"left", "", "other", "left"});
  for (size_t i = 0; i < 4; ++i)
    process_->LoadFrame(Frame(i), "https://page.test/");
  process_->LoadFrame(Frame(3), "https://sub.page.test/");
  ExpectReads({
      {0, "window.left === frames[0]", "true"},
      {0, "left === frames[0] && frames.left === frames[0]", "true"},
      {0, "['left' in window, Object.keys(window).includes('left')].join()",
       "true,false"},
      {0,
       "[typeof window.nothing, typeof window[''], typeof window.name]"
       ".join()",
       "undefined,undefined,string"},
      // Of another origin.
      {0, "window.other === frames[2]", "true"},
      {3, "parent.left === parent[0]", "true"},
      {1, "parent.other === parent[2] && parent.other.length === 0", "true"},
      // The window's own names come first.
      {0, "var left = 1; window.left", "1"},
  });
  // A parent in another process names its children here as well.
  Open(2, "https://sub.test/", cefsim::MainFrame::kRemote, {"a", "b"});
  EXPECT_EQ(Run(Frame(1), "parent.a === window && parent.b === parent[1]"),
            "true");
  EXPECT_EQ(Run(Frame(1), "try { parent.c } catch (e) { e.name }"),
            "SecurityError");
}

// A cross-site sub-frame has a proxy in its parent's process (Blink's
// RemoteFrame, whose window is a RemoteDOMWindow): it counts in length and
// frames[i] in document order and is found by its name, and it answers as a
// cross-origin window; in the sub-frame's own process the parent and its
// other children are such proxies.
TEST_F(PageGlobalsTest, RemoteFramesCountAmongTheirSiblings) {
  browser_ = process_->CreateBrowser(
      3, cefsim::MainFrame::kLocal, cefsim::WebPreferences(),
      {"same", "cross", "after"}, {}, {false, true, false});
  for (size_t i : {0, 1, 3})
    process_->LoadFrame(Frame(i), "https://page.test/");
  EXPECT_EQ(browser_->GetFrameCount(), 4u);
  ExpectReads({
      {0,
       "[length, typeof frames[1], frames[1] === frames[1],"
       " frames.cross === frames[1], frames[2].name].join()",
       "3,object,true,true,after"},
      {0,
       "[frames[1].self === frames[1], frames[1].parent === window,"
       " frames[1].top === window, frames[1].length, frames[1].closed,"
       " Object.getPrototypeOf(frames[1])].join()",
       "true,true,true,0,false,"},
      {0, "try { frames[1].name } catch (e) { e.name }", "SecurityError"},
      {1, "parent[1] === parent.frames[1] && parent[2] === frames.parent[2]",
       "true"},
  });
  // The main frame's next document takes the proxy with the other
  // sub-frames (FrameLoader::DetachDocument).
  process_->LoadFrame(Frame(0), "https://page.test/next");
  EXPECT_EQ(browser_->GetFrameCount(), 1u);
  EXPECT_EQ(Run("length"), "0");

  // The cross-site frame's own process.
  browser_ = process_->CreateBrowser(
      3, cefsim::MainFrame::kRemote, cefsim::WebPreferences(),
      {"same", "cross", "after"}, {}, {true, false, true});
  process_->LoadFrame(Frame(2), "https://widgets.test/");
  EXPECT_EQ(Run(Frame(2),
                "[parent.length, parent[1] === window, typeof parent[0],"
                " parent.same === parent[0], parent[0].parent === parent,"
                " parent[0].top === top, parent[2].length, window.length]"
                ".join()"),
            "3,true,object,true,true,true,0,0");
}

}  // namespace
}  // namespace cefsim_test
