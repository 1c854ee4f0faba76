// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include <ostream>
#include <string>
#include <vector>

#include "tests/cefsim/script_fixture.h"

namespace {

using cefsim_test::ScriptTest;

// Records every call and answers as configured.
class RecordingHandler : public CefV8Handler {
 public:
  // One call as Execute received it, kept so that a test can examine it after the script has
  // finished.
  struct Call {
    std::string name;
    CefRefPtr<CefV8Value> object;
    CefV8ValueList arguments;
  };

  // The flag is not owned and must outlive the handler, whose destructor sets it. Without a flag,
  // destruction goes unrecorded.
  explicit RecordingHandler(bool* destroyed = nullptr)
      : destroyed_(destroyed) {}
  ~RecordingHandler() override {
    if (destroyed_)
      *destroyed_ = true;
  }

  bool Execute(const CefString& name,
               CefRefPtr<CefV8Value> object,
               const CefV8ValueList& arguments,
               CefRefPtr<CefV8Value>& retval,
               CefString& exception) override {
    // Storing references keeps the value objects of earlier calls alive, so a later call cannot
    // reuse their addresses and comparing pointers between calls is meaningful.
    calls.push_back({name.ToString(), object, arguments});
    // The return value and the exception are filled in regardless of handled, which lets a test
    // set conflicting outcomes and see which one wins.
    if (result)
      retval = result;
    if (!exception_text.empty())
      exception = exception_text;
    return handled;
  }

  std::vector<Call> calls;
  bool handled = true;
  CefRefPtr<CefV8Value> result;
  std::string exception_text;

 private:
  bool* const destroyed_;

  IMPLEMENT_REFCOUNTING(RecordingHandler);
};

TEST_F(ScriptTest, ScriptCallsReachExecuteWithFreshValues) {
  CefRefPtr<RecordingHandler> handler = new RecordingHandler();
  // The function's own name differs from the global property "f" it is stored under; Execute is
  // expected to receive the former.
  CefRefPtr<CefV8Value> function =
      CefV8Value::CreateFunction("TriggerEvent", handler);
  ASSERT_TRUE(function);
  ASSERT_TRUE(context_->GetGlobal()->SetValue("f", function,
                                              V8_PROPERTY_ATTRIBUTE_NONE));
  EXPECT_EQ("function", EvalToString("typeof f"));
  // 2147483648 is one more than the largest signed 32-bit integer, so it checks that the argument
  // survives as an unsigned value.
  Eval(
      "var receiver = {}; var arg = [1];"
      "f.call(receiver, 'chat', arg, 2147483648);"
      "f.call(receiver, 'chat', arg);");
  ASSERT_EQ(2u, handler->calls.size());
  const RecordingHandler::Call& first = handler->calls[0];
  const RecordingHandler::Call& second = handler->calls[1];
  EXPECT_EQ("TriggerEvent", first.name);
  ASSERT_EQ(3u, first.arguments.size());
  EXPECT_EQ("chat", first.arguments[0]->GetStringValue().ToString());
  EXPECT_TRUE(first.arguments[1]->IsArray());
  EXPECT_EQ(2147483648u, first.arguments[2]->GetUIntValue());
  // A top-level var becomes a property of the global object, so this later evaluation still finds
  // it.
  CefRefPtr<CefV8Value> receiver = Eval("receiver");
  EXPECT_TRUE(first.object->IsSame(receiver));
  // New value objects on every call, for the same script values.
  EXPECT_NE(first.object.get(), second.object.get());
  EXPECT_NE(first.arguments[1].get(), second.arguments[1].get());
  EXPECT_TRUE(first.arguments[1]->IsSame(second.arguments[1]));
  EXPECT_EQ("TriggerEvent", function->GetFunctionName().ToString());
  EXPECT_EQ(handler.get(), function->GetFunctionHandler().get());
}

// A row sets what the handler answers and the text the script should end up with. An empty
// exception string means that none is raised.
struct OutcomeCase {
  const char* name;
  bool handled;
  const char* retval;  // Null for none.
  const char* exception;
  const char* script_sees;
};

// Names the case in test listings.
void PrintTo(const OutcomeCase& c, std::ostream* os) {
  *os << c.name;
}

// ScriptTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class V8FunctionOutcomeTest : public ScriptTest,
                              public testing::WithParamInterface<OutcomeCase> {
};

TEST_P(V8FunctionOutcomeTest, ExecuteResultReachesTheScript) {
  const OutcomeCase& c = GetParam();
  CefRefPtr<RecordingHandler> handler = new RecordingHandler();
  handler->handled = c.handled;
  if (c.retval)
    handler->result = CefV8Value::CreateString(c.retval);
  handler->exception_text = c.exception;
  context_->GetGlobal()->SetValue("g", CefV8Value::CreateFunction("g", handler),
                                  V8_PROPERTY_ATTRIBUTE_NONE);
  // A normal return gives "returned " plus the value, so no value reads "returned undefined". A
  // throw gives whether it is an Error and then its message, as in "true bad input".
  EXPECT_EQ(c.script_sees,
            EvalToString("(() => { try { return 'returned ' + g(); }"
                         " catch (e) { return (e instanceof Error) + ' ' + "
                         "e.message; } })()"));
  EXPECT_EQ(1u, handler->calls.size());
}

// The last two rows show that a false result from Execute discards whatever the handler filled in,
// and the script sees undefined rather than an error.
INSTANTIATE_TEST_SUITE_P(
    Table,
    V8FunctionOutcomeTest,
    testing::Values(
        OutcomeCase{"retval", true, "r", "", "returned r"},
        OutcomeCase{"no_retval", true, nullptr, "", "returned undefined"},
        OutcomeCase{"exception", true, nullptr, "bad input", "true bad input"},
        OutcomeCase{"exception_wins_over_retval", true, "r", "bad", "true bad"},
        OutcomeCase{"unhandled_ignores_retval", false, "r", "",
                    "returned undefined"},
        OutcomeCase{"unhandled_ignores_exception", false, nullptr, "bad",
                    "returned undefined"}),
    [](const testing::TestParamInfo<OutcomeCase>& info) {
      return std::string(info.param.name);
    });

TEST_F(ScriptTest, FunctionHoldsItsHandlerUntilTheContextGoes) {
  bool destroyed = false;
  {
    // The inner scope drops the C++ reference to the function, leaving the script's global "h" to
    // keep it and its handler alive.
    CefRefPtr<CefV8Value> function =
        CefV8Value::CreateFunction("h", new RecordingHandler(&destroyed));
    context_->GetGlobal()->SetValue("h", function, V8_PROPERTY_ATTRIBUTE_NONE);
  }
  Eval("h()");
  EXPECT_FALSE(destroyed);
  // Leaves the context entered in SetUp and drops the fixture's reference to it. With context_
  // null, TearDown does not exit a second time.
  context_->Exit();
  context_ = nullptr;
  // Loading another page in the same frame replaces the old context, and the handler must be gone
  // by the time this returns.
  process_->LoadFrame(browser_->GetMainFrame(), "https://page.test/next");
  EXPECT_TRUE(destroyed);
}

TEST_F(ScriptTest, ExecuteFunctionKeepsExceptionsOnTheFunction) {
  // The outer parentheses make this an expression, so Eval returns the function itself instead of
  // just declaring it.
  CefRefPtr<CefV8Value> function = Eval(
      "(function named(a, b) { if (a) throw new Error('no'); "
      "return this.base + b; })");
  EXPECT_EQ("named", function->GetFunctionName().ToString());
  EXPECT_EQ(nullptr, function->GetFunctionHandler());
  CefRefPtr<CefV8Value> receiver = Eval("({base: 40})");
  // With a false the throw is skipped, and this.base + b is 40 + 2.
  CefRefPtr<CefV8Value> result = function->ExecuteFunction(
      receiver, {CefV8Value::CreateBool(false), CefV8Value::CreateInt(2)});
  ASSERT_TRUE(result);
  EXPECT_EQ(42, result->GetIntValue());
  EXPECT_FALSE(function->HasException());

  // A throwing call returns null and leaves the exception on the function object. The throw comes
  // before this.base is read, so neither the receiver nor b matters.
  EXPECT_EQ(nullptr,
            function->ExecuteFunction(nullptr, {CefV8Value::CreateBool(true)}));
  ASSERT_TRUE(function->HasException());
  EXPECT_EQ("Uncaught Error: no",
            function->GetException()->GetMessage().ToString());
  // CEF calls under a verbose TryCatch: the page's error reporting sees it.
  EXPECT_EQ(1, app_->CallCount("OnUncaughtException"));
  // The stored exception is dropped by an explicit call, after which the function reports none.
  function->ClearException();
  EXPECT_FALSE(function->HasException());
}

}  // namespace
