// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The native function handler: dispatch by exact name, replacement, and the
// frame reference it lends to each call.
#include "v8helpers/v8_handler.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/subprocess/support/bridge_fixture.h"

namespace {

using testing_support::BridgeTest;

// One recorded native call. The frame is kept as a raw pointer so that a record adds no reference
// and cannot disturb the counts the tests compare; it serves only for identity checks.
struct Call {
  std::string function;
  CefFrame* frame;
  // The count as seen from inside the native function, while the call's own reference is still
  // held.
  int frame_refs;
  std::vector<std::string> args;  // String values; "#" for non-strings.
};
// Alpha and Beta are free functions given nothing but a frame and arguments, so they leave their
// records in this global. Calls are in order of arrival, and the vector must be cleared before a
// test relies on its size or on index 0.
std::vector<Call> g_calls;

// Takes the frame by const reference on purpose: a by-value parameter would add a reference of its
// own and raise the count stored in the record.
void Record(const char* function,
            const CefRefPtr<CefFrame>& frame,
            const CefV8ValueList& arguments) {
  Call call{function, frame.get(), BridgeTest::RefCount(frame.get()), {}};
  for (const CefRefPtr<CefV8Value>& arg : arguments)
    call.args.push_back(arg->IsString() ? arg->GetStringValue().ToString()
                                        : "#");
  g_calls.push_back(call);
}
void Alpha(CefRefPtr<CefFrame> frame, const CefV8ValueList& arguments) {
  Record("Alpha", frame, arguments);
}
void Beta(CefRefPtr<CefFrame> frame, const CefV8ValueList& arguments) {
  Record("Beta", frame, arguments);
}

class V8HandlerTest : public BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    g_calls.clear();
    browser_ = OpenBrowser(1);
    frame_ = SubFrame(browser_, 0);
  }
  // The fixture's frame and browser references are dropped before the base class tears down.
  void TearDown() override {
    g_calls.clear();
    frame_ = nullptr;
    browser_ = nullptr;
    BridgeTest::TearDown();
  }

  // A new handler for frame_ with |names| bound on a new global object |var|.
  CefRefPtr<V8Helpers::CV8Handler> BindOnGlobal(
      const std::string& var,
      const std::vector<std::pair<std::string, V8Helpers::NativeFunction>>&
          names) {
    CefRefPtr<V8Helpers::CV8Handler> handler(new V8Helpers::CV8Handler(frame_));
    CefRefPtr<CefV8Value> object = Eval(frame_, "({})");
    for (const auto& name : names)
      V8Helpers::BindFunction(name.first, name.second, handler, object);
    // Evaluating "this" at top level gives the global object, so the property set here is what
    // lets a script write obj.Alpha().
    Eval(frame_, "this")->SetValue(var, object, V8_PROPERTY_ATTRIBUTE_NONE);
    return handler;
  }

  CefRefPtr<CefBrowser> browser_;
  CefRefPtr<CefFrame> frame_;
};

TEST_F(V8HandlerTest, DispatchesScriptCallsByNameWithFrameAndArguments) {
  // The returned handler is discarded, so the script calls below also depend on the bound
  // functions keeping it alive.
  BindOnGlobal("obj", {{"Alpha", Alpha}, {"Beta", Beta}});

  EXPECT_EQ(Run(frame_, "obj.Alpha('x', 2, 'y'); obj.Beta();"), "");

  ASSERT_EQ(g_calls.size(), 2u);
  EXPECT_EQ(g_calls[0].function, "Alpha");
  // The number 2 is recorded as "#", which shows that arguments keep their places whatever their
  // kind.
  EXPECT_EQ(g_calls[0].args, (std::vector<std::string>{"x", "#", "y"}));
  EXPECT_EQ(g_calls[1].function, "Beta");
  EXPECT_TRUE(g_calls[1].args.empty());
  for (const Call& call : g_calls)
    EXPECT_EQ(call.frame, frame_.get()) << "the handler's own frame";
}

TEST_F(V8HandlerTest, ExecuteMatchesExactNamesAndTouchesNoOutputs) {
  // The second name is bound as UTF-8 bytes and looked up below as UTF-16, so a match needs both
  // forms to convert to the same name.
  CefRefPtr<V8Helpers::CV8Handler> handler =
      BindOnGlobal("obj", {{"Alpha", Alpha}, {"\xc3\xa9t\xc3\xa9", Beta}});
  struct Case {
    std::u16string name;
    bool found;
  };
  // The misses differ from a bound name by case, by a missing last letter or by a trailing space,
  // or are empty or unrelated.
  const Case cases[] = {
      {u"Alpha", true},  {u"\u00e9t\u00e9", true}, {u"alpha", false},
      {u"Alph", false},  {u"Alpha ", false},       {u"", false},
      {u"Gamma", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(CefString(c.name).ToString());
    g_calls.clear();
    // Compared by pointer afterwards, so even a replacement that also held 7 would be noticed.
    CefRefPtr<CefV8Value> sentinel = CefV8Value::CreateInt(7);
    CefRefPtr<CefV8Value> retval = sentinel;
    CefString exception("untouched");
    CefV8ValueList no_arguments;
    const int refs_before = RefCount(frame_.get());
    EXPECT_EQ(
        handler->Execute(c.name, nullptr, no_arguments, retval, exception),
        c.found);
    // Must stay an ASSERT, since the next check indexes g_calls[0].
    ASSERT_EQ(g_calls.size(), c.found ? 1u : 0u);
    if (c.found)
      EXPECT_EQ(g_calls[0].frame_refs, refs_before + 1) << "one lent";
    EXPECT_EQ(RefCount(frame_.get()), refs_before) << "and given back";
    EXPECT_EQ(retval.get(), sentinel.get());
    EXPECT_EQ(exception.ToString(), "untouched");
  }
}

TEST_F(V8HandlerTest, RebindingReplacesFunctionForEarlierScriptFunctions) {
  CefRefPtr<V8Helpers::CV8Handler> handler =
      BindOnGlobal("first", {{"Alpha", Alpha}});
  // A second object bound through the same handler. first.Alpha was created while the name meant
  // Alpha, yet it runs Beta, because the function is looked up by name in the handler at each
  // call.
  CefRefPtr<CefV8Value> second = Eval(frame_, "({})");
  V8Helpers::BindFunction("Alpha", Beta, handler, second);

  EXPECT_EQ(Run(frame_, "first.Alpha()"), "");
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0].function, "Beta");
}

TEST_F(V8HandlerTest, ScriptFunctionIsAPlainWritablePropertyOfItsName) {
  BindOnGlobal("obj", {{"Alpha", Alpha}});
  EXPECT_EQ(Run(frame_,
                "if (typeof obj.Alpha !== 'function') throw Error('kind');"
                "if (Object.keys(obj).join() !== 'Alpha') throw Error('keys');"
                "const d = Object.getOwnPropertyDescriptor(obj, 'Alpha');"
                "if (!d.writable || !d.enumerable || !d.configurable)"
                "  throw Error('attributes');"
                "if (obj.Alpha() !== undefined) throw Error('result');"),
            "");
}

TEST_F(V8HandlerTest, HandlerKeepsItsFrameUntilReleased) {
  const int refs_before = RefCount(frame_.get());
  // The handler holds exactly one reference to the frame, and dropping the last reference to the
  // handler gives it back.
  CefRefPtr<V8Helpers::CV8Handler> handler(new V8Helpers::CV8Handler(frame_));
  EXPECT_EQ(RefCount(frame_.get()), refs_before + 1);
  handler = nullptr;
  EXPECT_EQ(RefCount(frame_.get()), refs_before);
}

}  // namespace
