// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Every script context gets `client`, and the page script carries events both
// ways through it: from the page to the host and from the host to the page.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cefsim/test_api/render_process.h"
#include "include/cef_browser.h"
#include "message/client_object.h"
#include "tests/subprocess/support/bridge_fixture.h"
#include "v8helpers/context_setup.h"

namespace {

class TwoWayBridgeTest : public testing_support::SubFrameBridgeTest {
 protected:
  // Runs |code| and returns the page variable `log`, as JSON.
  std::string RunAndLog(CefRefPtr<CefFrame> frame, const std::string& code) {
    const std::string error = Run(frame, code);
    if (!error.empty())
      return "threw: " + error;
    return Eval(frame, "JSON.stringify(globalThis.log)")
        ->GetStringValue()
        .ToString();
  }
};

TEST_F(TwoWayBridgeTest, EveryContextHasItsOwnClient) {
  const std::string client = client_object::kGlobalName;
  const std::string function = client_object::kTriggerEvent;
  // The object holds the functions that message/ lists, and nothing else.
  std::string functions;
  for (const char* name : client_object::kFunctions)
    functions += std::string(functions.empty() ? "" : ",") + name;
  const std::string check =
      "if (Object.keys(" + client + ").join() !== '" + functions +
      "' ||"
      "    Object.values(" +
      client +
      ").some((f) => typeof f !== 'function'))"
      "  throw Error('client is ' + JSON.stringify(Object.keys(" +
      client + ")));";
  EXPECT_EQ(Run(main_, check), "");
  EXPECT_EQ(Run(sub_, check), "");

  CefRefPtr<CefV8Value> main_fn = Eval(main_, client + "." + function);
  CefRefPtr<CefV8Value> sub_fn = Eval(sub_, client + "." + function);
  ASSERT_TRUE(main_fn && sub_fn);
  EXPECT_NE(main_fn->GetFunctionHandler().get(), nullptr);
  EXPECT_NE(main_fn->GetFunctionHandler().get(),
            sub_fn->GetFunctionHandler().get());
  EXPECT_FALSE(Eval(main_, client)->IsSame(Eval(sub_, client)));
}

TEST_F(TwoWayBridgeTest, ReloadGivesTheFrameANewWorkingClient) {
  EXPECT_EQ(Run(main_, "globalThis.marker = 1; client.TriggerEvent('a');"), "");
  Leave();
  Reload(main_);
  EXPECT_EQ(Run(main_,
                "if (globalThis.marker) throw Error('old context');"
                "client.TriggerEvent('b');"),
            "");
  EXPECT_EQ(TakeSent(main_), (std::vector<std::string>{
                                 "TriggerClientEvent [string \"a\", int 0]",
                                 "TriggerClientEvent [string \"b\", int 0]"}));
}

TEST_F(TwoWayBridgeTest, SetUpReplacesAnyClientAndKeepsOnlyTheFrame) {
  CefRefPtr<CefV8Context> context = main_->GetV8Context();
  ASSERT_TRUE(context);
  EXPECT_EQ(Run(main_, "globalThis.client = 'page value';"), "");
  const int refs = RefCount(main_.get());
  ASSERT_TRUE(context->Enter());
  // The browser is not needed.
  app_->OnContextCreated(nullptr, main_, context);
  context->Exit();
  EXPECT_EQ(RefCount(main_.get()), refs + 1) << "held by the new handler";
  EXPECT_EQ(Run(main_, "client.TriggerEvent('again')"), "");
  EXPECT_EQ(TakeSent(main_).size(), 1u);
}

TEST_F(TwoWayBridgeTest, PageEventsReachTheHost) {
  struct Case {
    const char* call;
    const char* expected;
  };
  const Case cases[] = {
      {"uCef.triggerEvent('chat', ['hi', true])",
       "TriggerClientEvent [string \"chat\", int 2, string \"hi\", bool true]"},
      {"uCef.triggerEvent('ping', [])",
       "TriggerClientEvent [string \"ping\", int 0]"},
      {"uCef.triggerEvent('chars', 'ab')",
       "TriggerClientEvent [string \"chars\", int 2, string \"a\", string "
       "\"b\"]"},
      {"uCef.triggerEvent('set', new Set([[1], null]))",
       "TriggerClientEvent [string \"set\", int 2, list [double 1], null]"},
      // What CEF's values cannot hold: non-finite numbers, lone surrogates
      // (the event name's too), lengths from 2^31 up.
      {"client.TriggerEvent('n', NaN, [Infinity, 1], -Infinity)",
       "TriggerClientEvent [string \"n\", int 3, null, list [null, double 1], "
       "null]"},
      {"uCef.triggerEvent('a\\ud800', ['\\udc00b'])",
       "TriggerClientEvent [string \"a\ufffd\", int 1, string \"\ufffdb\"]"},
      {"const a = []; a.length = 2 ** 32 - 1; a[5] = 'x';"
       "uCef.triggerEvent('sparse', [a, 'after'])",
       "TriggerClientEvent [string \"sparse\", int 2, null, string \"after\"]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    EXPECT_EQ(Run(sub_, c.call), "");
    EXPECT_EQ(TakeSent(main_), std::vector<std::string>{c.expected});
  }
}

// CEF calls OnContextCreated for isolated worlds too, and Blink installs the
// page script there: an isolated world (an extension's content script) gets
// its own client and uCef, which carry events as the main world's do,
// through the page's main frame.
TEST_F(TwoWayBridgeTest, IsolatedWorldHasAWorkingBridgeOfItsOwn) {
  CefRefPtr<CefV8Context> isolated = process().GetIsolatedWorldContext(sub_, 3);
  ASSERT_TRUE(isolated);
  CefRefPtr<CefV8Value> retval;
  CefRefPtr<CefV8Exception> exception;
  ASSERT_TRUE(isolated->Eval(
      "var log = [];"
      "uCef.addEvent('greet', (who) => log.push(who));"
      "uCef.callFunction('{\"method\":\"greet\",\"args\":[\"iso\"]}');"
      "uCef.triggerEvent('from-world', [log[0], typeof client.TriggerEvent]);"
      "'done'",
      "", 1, retval, exception))
      << exception->GetMessage().ToString();
  EXPECT_EQ(TakeSent(main_),
            std::vector<std::string>{
                "TriggerClientEvent [string \"from-world\", int 2, string "
                "\"iso\", string \"function\"]"});
  // The main world's registry is another one.
  EXPECT_EQ(
      RunAndLog(sub_,
                "globalThis.log = [];"
                "uCef.addEvent('greet', (who) => log.push('main ' + who));"
                "uCef.callFunction('{\"method\":\"greet\",\"args\":[1]}')"),
      "[\"main 1\"]");
  ASSERT_TRUE(isolated->Eval("JSON.stringify(log)", "", 1, retval, exception));
  EXPECT_EQ(retval->GetStringValue().ToString(), "[\"iso\"]");
  EXPECT_TRUE(TakeSent(main_).empty());
}

// A read that throws reaches the page's onerror at once, as Blink
// dispatches the error event while CEF's GetValue is still reading: the
// handler may raise an event of its own or change the array being read,
// and the conversion carries on with what is there.
TEST_F(TwoWayBridgeTest, ConversionSurvivesAnOnerrorThatRunsInTheMiddle) {
  struct Case {
    const char* onerror;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"client.TriggerEvent('nested', 'x')",
       {"TriggerClientEvent [string \"nested\", int 1, string \"x\"]",
        "TriggerClientEvent [string \"outer\", int 1, list [double 1, null, "
        "double 3]]"}},
      {"a.length = 1",
       {"TriggerClientEvent [string \"outer\", int 1, list [double 1, null]]"}},
      // The length is read as the conversion goes, so what grew arrives.
      {"a.push(4, 5); a[2] = 'changed'",
       {"TriggerClientEvent [string \"outer\", int 1, list [double 1, null, "
        "string \"changed\", double 4, double 5]]"}},
      {"uCef.triggerEvent('again', [a])",
       {"TriggerClientEvent [string \"again\", int 1, list [double 1, null, "
        "double 3]]",
        "TriggerClientEvent [string \"outer\", int 1, list [double 1, null, "
        "double 3]]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.onerror);
    Leave();
    Reload(main_);
    EXPECT_EQ(Run(main_, std::string("const a = [1, 0, 3];"
                                     "Object.defineProperty(a, 1, {get() {"
                                     "  throw new Error('read'); }});"
                                     "onerror = () => { ") +
                             c.onerror +
                             "; };"
                             "uCef.triggerEvent('outer', [a]);"),
              "");
    EXPECT_EQ(TakeSent(main_), c.expected);
  }
}

// A cross-site sub-frame runs in a renderer where the main frame is remote:
// its events go out through the sub-frame itself, where the host answers,
// while a same-process sub-frame's still go through the main frame.
TEST_F(TwoWayBridgeTest, CrossSiteSubFrameCarriesEventsBothWaysThroughItself) {
  CefRefPtr<CefBrowser> cross_site = OpenBrowser(1, cefsim::MainFrame::kRemote);
  CefRefPtr<CefFrame> cross_sub = SubFrame(cross_site, 0);
  const std::string page =
      "uCef.addEvent('greet', (n) => uCef.triggerEvent('greeted', ["
      "  'hello ' + n]));"
      "uCef.triggerEvent('ready', []);";
  EXPECT_EQ(Run(cross_sub, page), "");
  EXPECT_EQ(Run(sub_, page), "");
  EXPECT_EQ(
      TakeSent(cross_sub),
      std::vector<std::string>{"TriggerClientEvent [string \"ready\", int 0]"});
  EXPECT_EQ(
      TakeSent(main_),
      std::vector<std::string>{"TriggerClientEvent [string \"ready\", int 0]"});

  // The host answers in the frame that the event came through.
  EXPECT_EQ(Run(cross_sub,
                "uCef.callFunction('{\"method\":\"greet\",\"args\":[\"x\"]}')"),
            "");
  EXPECT_EQ(TakeSent(cross_sub),
            std::vector<std::string>{"TriggerClientEvent [string \"greeted\", "
                                     "int 1, string \"hello x\"]"});
  EXPECT_TRUE(TakeSent(main_).empty());
  EXPECT_TRUE(TakeSent(sub_).empty());
}

TEST_F(TwoWayBridgeTest, HostEventsReachCallbacksInRegistrationOrder) {
  struct Case {
    const char* name;
    const char* code;
    const char* log;
  };
  const std::string setup =
      "globalThis.log = [];"
      "uCef.addEvent('chat', (...a) => log.push(['first', ...a]));"
      "uCef.addEvent('chat', (...a) => log.push(['second', ...a]));";
  const Case cases[] = {
      {"arguments spread to every callback",
       "uCef.callFunction('{\"method\":\"chat\",\"args\":[\"hi\",5]}')",
       "[[\"first\",\"hi\",5],[\"second\",\"hi\",5]]"},
      {"no args member", "uCef.callFunction('{\"method\":\"chat\"}')",
       "[[\"first\"],[\"second\"]]"},
      {"falsy args",
       "for (const a of ['null', 'false', '0', '\"\"', '[]'])"
       "  uCef.callFunction('{\"method\":\"chat\",\"args\":' + a + '}')",
       "[[\"first\"],[\"second\"],[\"first\"],[\"second\"],[\"first\"],"
       "[\"second\"],[\"first\"],[\"second\"],[\"first\"],[\"second\"]]"},
      {"a string is iterable",
       "uCef.callFunction('{\"method\":\"chat\",\"args\":\"ab\"}')",
       "[[\"first\",\"a\",\"b\"],[\"second\",\"a\",\"b\"]]"},
      {"unknown event",
       "uCef.callFunction('{\"method\":\"other\",\"args\":[1]}')", "[]"},
      {"numbers name events by their string form",
       "uCef.addEvent(5, (x) => log.push(['five', x]));"
       "uCef.callFunction('{\"method\":\"5\",\"args\":[1]}')",
       "[[\"five\",1]]"},
      {"no method: the name undefined",
       "uCef.addEvent(undefined, () => log.push(['undef']));"
       "uCef.callFunction('{}')",
       "[[\"undef\"]]"},
      {"inherited names are ordinary names",
       "for (const n of ['constructor', 'toString', '__proto__',"
       "                 'hasOwnProperty'])"
       "  uCef.addEvent(n, () => log.push([n]));"
       "for (const n of ['toString', '__proto__', 'constructor'])"
       "  uCef.callFunction(JSON.stringify({method: n}));"
       "log.push([typeof cefEvents.hasOwnProperty])",
       "[[\"toString\"],[\"__proto__\"],[\"constructor\"],[\"object\"]]"},
      {"a callback added during dispatch runs from the next event",
       "uCef.addEvent('chat', () => uCef.addEvent('chat', () => "
       "log.push(['late'])));"
       "uCef.callFunction('{\"method\":\"chat\"}');"
       "uCef.callFunction('{\"method\":\"chat\"}');",
       "[[\"first\"],[\"second\"],[\"first\"],[\"second\"],[\"late\"]]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Leave();
    Reload(main_);
    EXPECT_EQ(RunAndLog(main_, setup + c.code), c.log);
  }
  EXPECT_TRUE(TakeSent(main_).empty());
}

TEST_F(TwoWayBridgeTest, PageScriptErrorsReachTheCallerAndSendNothing) {
  struct Case {
    const char* code;
    // What ran, then the constructor name of what the caller caught.
    const char* log;
  };
  const Case cases[] = {
      {"uCef.callFunction('{not json')", "[\"SyntaxError\"]"},
      {"uCef.callFunction('null')", "[\"TypeError\"]"},
      {"uCef.callFunction('{\"method\":\"e\",\"args\":5}')", "[\"TypeError\"]"},
      {"uCef.callFunction('{\"method\":\"e\",\"args\":true}')",
       "[\"TypeError\"]"},
      {"uCef.callFunction('{\"method\":\"e\",\"args\":{\"a\":1}}')",
       "[\"TypeError\"]"},
      {"uCef.addEvent('e', 'not a function');"
       "uCef.addEvent('e', () => log.push('after'));"
       "uCef.callFunction('{\"method\":\"e\"}')",
       "[\"e\",\"TypeError\"]"},
      {"uCef.addEvent('e', () => { throw new RangeError('cb'); });"
       "uCef.addEvent('e', () => log.push('after'));"
       "uCef.callFunction('{\"method\":\"e\"}')",
       "[\"e\",\"RangeError\"]"},
      {"uCef.triggerEvent('ping')", "[\"TypeError\"]"},
      {"uCef.triggerEvent('ping', 5)", "[\"TypeError\"]"},
      {"delete globalThis.client; uCef.triggerEvent('ping', [])",
       "[\"ReferenceError\"]"},
  };
  const std::string setup =
      "globalThis.log = [];"
      "uCef.addEvent('e', () => log.push('e'));";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Leave();
    Reload(main_);
    EXPECT_EQ(RunAndLog(main_, setup + "try { " + c.code +
                                   "; log.push('no error'); } catch (e) {"
                                   " log.push(e.constructor.name); }"),
              c.log);
    EXPECT_TRUE(TakeSent(main_).empty());
  }
}

}  // namespace
