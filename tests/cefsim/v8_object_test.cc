// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include <ostream>
#include <string>
#include <vector>

#include "tests/cefsim/script_fixture.h"

namespace {

using cefsim_test::CefsimTest;
using cefsim_test::ScriptTest;

// A read that throws returns null, leaves its exception on the object that was read, and is also
// reported through the uncaught exception callback. The test interleaves good and failing reads to
// follow all three effects.
TEST_F(ScriptTest, GetValueIsNullWhenTheReadThrowsAndThePageSeesIt) {
  std::vector<std::string> uncaught;
  app_->on_uncaught_exception = [&](CefRefPtr<CefV8Exception> exception,
                                    CefRefPtr<CefV8StackTrace>) {
    uncaught.push_back(exception->GetMessage().ToString());
  };
  // Index 1 and the key 'k' get throwing getters, while indices 0 and 2 stay plain. Reads that
  // succeed can thus be made before and after the failures on the same array.
  CefRefPtr<CefV8Value> array = Eval(
      "var a = [1, 2, 3];"
      "Object.defineProperty(a, 1, {get() { throw new Error('boom'); }});"
      "Object.defineProperty(a, 'k', {get() { throw new TypeError('key'); }});"
      "a");
  ASSERT_TRUE(array);
  CefRefPtr<CefV8Value> first = array->GetValue(0);
  ASSERT_TRUE(first);
  EXPECT_EQ(1, first->GetIntValue());
  EXPECT_FALSE(array->HasException());
  // Null marks a failed read. A read that merely finds nothing gives a value of the undefined kind
  // instead.
  EXPECT_EQ(nullptr, array->GetValue(1));
  // The array keeps what the read threw, until a read succeeds.
  ASSERT_TRUE(array->HasException());
  EXPECT_EQ("Uncaught Error: boom",
            array->GetException()->GetMessage().ToString());
  // Read by name while the first exception is still held, so an earlier failure does not keep a
  // later getter from running and being reported.
  EXPECT_EQ(nullptr, array->GetValue(CefString("k")));
  CefRefPtr<CefV8Value> last = array->GetValue(2);
  ASSERT_TRUE(last);
  EXPECT_EQ(3, last->GetIntValue());
  EXPECT_FALSE(array->HasException());
  // Each throw is reported once and in order, even though the later successful read cleared the
  // exception held by the array.
  EXPECT_EQ((std::vector<std::string>{"Uncaught Error: boom",
                                      "Uncaught TypeError: key"}),
            uncaught);
  // The caller's own script state is untouched.
  EXPECT_EQ("3", EvalToString("a.length"));
}

// The length is changed by script between calls, and once by a getter that runs during a read, so
// a length remembered from an earlier call would give a wrong answer.
TEST_F(ScriptTest, ArrayLengthIsReadAfreshEachTime) {
  CefRefPtr<CefV8Value> array = Eval(
      "var b = [1, 2, 3];"
      "Object.defineProperty(b, 0, {get() { b.length = 1; return 'x'; }});"
      "b");
  EXPECT_EQ(3, array->GetArrayLength());
  // Appends a fourth element, taking the length from 3 to 4.
  Eval("b.push(4)");
  EXPECT_EQ(4, array->GetArrayLength());
  // Called for its side effect: the getter at index 0 sets b.length to 1, which drops the other
  // elements.
  array->GetValue(0);
  EXPECT_EQ(1, array->GetArrayLength());
  // Only genuine arrays have a length here.
  EXPECT_EQ(0, Eval("({length: 5})")->GetArrayLength());
  // The uint32 length cast to int, as CEF returns it.
  EXPECT_EQ(-2147483647 - 1,
            Eval("var c = []; c.length = 2 ** 31; c")->GetArrayLength());
  // 2 ** 32 - 1 is the greatest length an array can have. With all 32 bits set, it reads as -1 in
  // an int. The variable c is still there from the previous script because var made it a global.
  EXPECT_EQ(-1, Eval("c.length = 2 ** 32 - 1; c")->GetArrayLength());
}

// A set of attribute bits and the property descriptor that must result. The descriptor is compared
// as JSON text, so the order value, writable, enumerable, configurable is part of the expectation.
struct AttributeCase {
  const char* name;
  int attributes;
  const char* descriptor;
};

// Names the case in test listings.
void PrintTo(const AttributeCase& c, std::ostream* os) {
  *os << c.name;
}

class V8AttributeTest : public ScriptTest,
                        public testing::WithParamInterface<AttributeCase> {};

// The property exists beforehand with the value 'old' and default attributes, so each case shows
// that the call replaces both the value and the attributes of an existing property.
TEST_P(V8AttributeTest, SetValueDefinesTheProperty) {
  CefRefPtr<CefV8Value> object = Eval("var o = {p: 'old'}; o");
  // Combining attributes with | gives an int, hence the cast back to the enum type.
  ASSERT_TRUE(object->SetValue(
      "p", CefV8Value::CreateInt(1),
      static_cast<CefV8Value::PropertyAttribute>(GetParam().attributes)));
  EXPECT_EQ(GetParam().descriptor,
            EvalToString("JSON.stringify(Object.getOwnPropertyDescriptor(o, "
                         "'p'))"));
}

// The attributes are negative while the descriptor fields are positive, so a set bit turns its
// field false: DONTENUM alone gives enumerable false and leaves the other two true.
INSTANTIATE_TEST_SUITE_P(
    Table,
    V8AttributeTest,
    testing::Values(
        AttributeCase{"none", V8_PROPERTY_ATTRIBUTE_NONE,
                      "{\"value\":1,\"writable\":true,\"enumerable\":true,"
                      "\"configurable\":true}"},
        AttributeCase{"read_only", V8_PROPERTY_ATTRIBUTE_READONLY,
                      "{\"value\":1,\"writable\":false,\"enumerable\":true,"
                      "\"configurable\":true}"},
        AttributeCase{"dont_enum", V8_PROPERTY_ATTRIBUTE_DONTENUM,
                      "{\"value\":1,\"writable\":true,\"enumerable\":false,"
                      "\"configurable\":true}"},
        AttributeCase{"dont_delete", V8_PROPERTY_ATTRIBUTE_DONTDELETE,
                      "{\"value\":1,\"writable\":true,\"enumerable\":true,"
                      "\"configurable\":false}"},
        AttributeCase{"all",
                      V8_PROPERTY_ATTRIBUTE_READONLY |
                          V8_PROPERTY_ATTRIBUTE_DONTENUM |
                          V8_PROPERTY_ATTRIBUTE_DONTDELETE,
                      "{\"value\":1,\"writable\":false,\"enumerable\":false,"
                      "\"configurable\":false}"}),
    [](const testing::TestParamInfo<AttributeCase>& info) {
      return std::string(info.param.name);
    });

// A plain assignment, as in CEF: a frozen object ignores it without an
// error, so the call reports success and nothing changes.
TEST_F(ScriptTest, SetValueLeavesAFrozenPropertyAndFailsOnNonObjects) {
  CefRefPtr<CefV8Value> object = Eval("var f = Object.freeze({p: 1}); f");
  EXPECT_TRUE(object->SetValue("p", CefV8Value::CreateInt(2),
                               V8_PROPERTY_ATTRIBUTE_NONE));
  EXPECT_EQ("1", EvalToString("f.p"));
  // With an attribute other than NONE, the call defines a property instead of assigning one. A
  // frozen object cannot gain "q", and this time the failure is returned.
  EXPECT_FALSE(object->SetValue("q", CefV8Value::CreateInt(2),
                                V8_PROPERTY_ATTRIBUTE_READONLY));
  EXPECT_FALSE(CefV8Value::CreateInt(1)->SetValue("p", CefV8Value::CreateInt(2),
                                                  V8_PROPERTY_ATTRIBUTE_NONE));
  // A date answers the date test but not the object test, so it is refused here like the number
  // above, although script treats it as an object.
  EXPECT_FALSE(Eval("new Date(0)")
                   ->SetValue("p", CefV8Value::CreateInt(2),
                              V8_PROPERTY_ATTRIBUTE_NONE));
}

TEST_F(ScriptTest, KeysIndicesAndDeletion) {
  CefRefPtr<CefV8Value> object = Eval("var k = {x: 1, y: 2}; k");
  // DONTENUM hides the key from GetKeys but not from HasValue, as the checks below show.
  ASSERT_TRUE(object->SetValue("hidden", CefV8Value::CreateNull(),
                               V8_PROPERTY_ATTRIBUTE_DONTENUM));
  std::vector<CefString> keys;
  ASSERT_TRUE(object->GetKeys(keys));
  std::vector<std::string> names;
  for (const CefString& key : keys)
    names.push_back(key.ToString());
  // Own enumerable keys come in the order they were added, so no sorting is needed before
  // comparing.
  EXPECT_EQ((std::vector<std::string>{"x", "y"}), names);
  EXPECT_TRUE(object->HasValue("hidden"));
  EXPECT_TRUE(object->DeleteValue("x"));
  EXPECT_FALSE(object->HasValue("x"));

  CefRefPtr<CefV8Value> array = CefV8Value::CreateArray(0);
  // Writing index 2 of an empty array makes its length 3 and leaves holes at 0 and 1. A hole is
  // not a value for HasValue, yet reading it succeeds and gives undefined.
  ASSERT_TRUE(array->SetValue(2, CefV8Value::CreateString("c")));
  EXPECT_EQ(3, array->GetArrayLength());
  EXPECT_TRUE(array->HasValue(2));
  EXPECT_FALSE(array->HasValue(0));
  EXPECT_TRUE(array->GetValue(0)->IsUndefined());
}

// Answers reads of "answer" and of index 3, takes writes of "sink"; leaves
// everything else to the object.
class TestInterceptor : public CefV8Interceptor {
 public:
  // The caller keeps ownership of the flag, which must outlive the interceptor because the
  // destructor writes to it.
  explicit TestInterceptor(bool* destroyed) : destroyed_(destroyed) {}
  ~TestInterceptor() override { *destroyed_ = true; }

  // Returning true means the read was handled, either with a value in retval or with text in
  // exception. Returning false lets the object answer from its own properties.
  bool Get(const CefString& name,
           const CefRefPtr<CefV8Value> object,
           CefRefPtr<CefV8Value>& retval,
           CefString& exception) override {
    if (name == CefString("answer")) {
      retval = CefV8Value::CreateInt(42);
      return true;
    }
    // Leaves retval alone and sets the exception text, which script receives as a thrown Error
    // with that message.
    if (name == CefString("fails")) {
      exception = "interceptor says no";
      return true;
    }
    return false;
  }
  // Reads such as io[3] arrive here with a number and not through the name overload.
  bool Get(int index,
           const CefRefPtr<CefV8Value> object,
           CefRefPtr<CefV8Value>& retval,
           CefString& exception) override {
    if (index != 3)
      return false;
    retval = CefV8Value::CreateString("three");
    return true;
  }
  bool Set(const CefString& name,
           const CefRefPtr<CefV8Value> object,
           const CefRefPtr<CefV8Value> value,
           CefString& exception) override {
    if (name != CefString("sink"))
      return false;
    // Records the write and claims it. The object stores the value all the same, so this list is
    // what shows that the interceptor was asked.
    sunk.push_back(value->GetIntValue());
    return true;
  }
  bool Set(int index,
           const CefRefPtr<CefV8Value> object,
           const CefRefPtr<CefV8Value> value,
           CefString& exception) override {
    return false;
  }

  // The values written to "sink", in order of writing.
  std::vector<int> sunk;

 private:
  bool* const destroyed_;

  IMPLEMENT_REFCOUNTING(TestInterceptor);
};

TEST_F(ScriptTest, InterceptorAnswersWhatItHandles) {
  bool destroyed = false;
  CefRefPtr<TestInterceptor> interceptor = new TestInterceptor(&destroyed);
  context_->GetGlobal()->SetValue(
      "io", CefV8Value::CreateObject(nullptr, interceptor),
      V8_PROPERTY_ATTRIBUTE_NONE);
  // As in CEF, the interceptor sees every write but does not stop it: the
  // object still gets its own "sink".
  Eval("io.own = 7; io.sink = 5; io.sink = 6;");
  // String() is needed around io[4] because join writes undefined as an empty string, which would
  // hide what the read gave.
  EXPECT_EQ(
      "42|three|undefined|7|true",
      EvalToString("[io.answer, io[3], String(io[4]), io.own, 'sink' in io]"
                   ".join('|')"));
  EXPECT_EQ((std::vector<int>{5, 6}), interceptor->sunk);
  EXPECT_EQ("exception: Uncaught Error: interceptor says no",
            EvalToString("io.fails"));
  // Gives up the test's own reference, so from here only the script object keeps the interceptor
  // alive. The recorded writes had to be checked before this.
  interceptor = nullptr;
  EXPECT_FALSE(destroyed);  // The object holds it until it is finalized.
  // The test leaves and releases its context before the next page loads, so that its own hold on
  // the old page is gone when destruction is checked.
  context_->Exit();
  context_ = nullptr;
  process_->LoadFrame(browser_->GetMainFrame(), "https://page.test/next");
  EXPECT_TRUE(destroyed);
}

// Recognition goes by what the object really is: an instance of a Promise subclass counts, but an
// object that merely has a then method does not, and a typed array is not itself a buffer.
TEST_F(ScriptTest, PromisesAndArrayBuffersAreRecognized) {
  EXPECT_TRUE(Eval("Promise.resolve(1)")->IsPromise());
  EXPECT_TRUE(Eval("(class extends Promise {}).resolve(1)")->IsPromise());
  EXPECT_FALSE(Eval("({then() {}})")->IsPromise());
  EXPECT_TRUE(Eval("new ArrayBuffer(4)")->IsArrayBuffer());
  EXPECT_FALSE(Eval("new Uint8Array(4)")->IsArrayBuffer());
}

// As in CEF, reads work in the current context: with none entered they fail.
TEST_F(ScriptTest, ReadsNeedAnEnteredContext) {
  CefRefPtr<CefV8Value> array = Eval("[7, 8]");
  ASSERT_TRUE(context_->Exit());
  EXPECT_FALSE(CefV8Context::InContext());
  EXPECT_EQ(nullptr, array->GetValue(0));
  EXPECT_EQ(0, array->GetArrayLength());
  EXPECT_TRUE(array->IsArray());  // Kind questions need no context.
  // The same handle works again after re-entering, so leaving the context did not damage it. The
  // null and the 0 above were only the answers given while no context was entered.
  ASSERT_TRUE(context_->Enter());
  EXPECT_EQ(2, array->GetArrayLength());
  EXPECT_EQ(7, array->GetValue(0)->GetIntValue());
}

// V8_PROPERTY_ATTRIBUTE_NONE is an assignment: a setter on the prototype
// chain runs and no own property is made.
TEST_F(ScriptTest, PlainSetValueRunsInheritedSetters) {
  // The object has no property of its own at first; "p" exists only as a setter on its prototype,
  // which records what it receives.
  CefRefPtr<CefV8Value> object = Eval(
      "var seen = [];"
      "var o = Object.create({set p(v) { seen.push(v); }}); o");
  EXPECT_TRUE(object->SetValue("p", CefV8Value::CreateInt(5),
                               V8_PROPERTY_ATTRIBUTE_NONE));
  EXPECT_EQ("5|false",
            EvalToString("seen.join() + '|' + o.hasOwnProperty('p')"));
  // An attribute switches from assigning to defining, which bypasses the setter. The record
  // therefore still holds just 5, and the object now has its own "p".
  EXPECT_TRUE(object->SetValue("p", CefV8Value::CreateInt(6),
                               V8_PROPERTY_ATTRIBUTE_DONTENUM));
  EXPECT_EQ("5|true",
            EvalToString("seen.join() + '|' + o.hasOwnProperty('p')"));
}

using V8OutsideContextTest = CefsimTest;

// Values need the render process's engine; objects also an entered context.
TEST_F(V8OutsideContextTest, ObjectsNeedAnEnteredContext) {
  // No render process exists yet, so even a string, which needs no context, cannot be made.
  EXPECT_EQ(nullptr, CefV8Value::CreateString("s"));
  CefRefPtr<cefsim_test::TestApp> app = new cefsim_test::TestApp();
  auto process = std::make_unique<cefsim::RenderProcess>(app);
  EXPECT_FALSE(CefV8Context::InContext());
  EXPECT_EQ(nullptr, CefV8Context::GetCurrentContext());
  EXPECT_EQ(nullptr, CefV8Value::CreateObject(nullptr, nullptr));
  EXPECT_EQ(nullptr, CefV8Value::CreateArray(1));
  EXPECT_EQ(nullptr, CefV8Value::CreateFunction("f", nullptr));
  // A string needs the engine but no entered context, unlike the object, array and function above.
  CefRefPtr<CefV8Value> text = CefV8Value::CreateString("s");
  ASSERT_TRUE(text);
  EXPECT_TRUE(text->IsString());
  // The handle is released before the process is destroyed, so that no value outlives the engine
  // it came from.
  text = nullptr;
  process.reset();
}

}  // namespace
