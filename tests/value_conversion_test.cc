// Conversion of script values into CEF values: real values evaluated in the
// engine, and scripted ones for paths real CEF does not take.
#include "v8helpers/value_conversion.h"

#include <string>

#include <gtest/gtest.h>

#include "cefsim/test/counters.h"
#include "tests/support/bridge_fixture.h"
#include "tests/support/fake_v8_value.h"
#include "tests/support/value_text.h"

namespace {

using testing_support::BridgeTest;
using testing_support::FakeV8Value;
using testing_support::ValueText;

// Runs the conversion on values from the real engine. Each test gets its own browser, and scripts
// are evaluated in that browser's main frame, so getters, cycles and holes behave as they do in a
// page. The FakeV8Value tests further down need no page and don't use this fixture.
class ValueConversionTest : public BridgeTest {
 protected:
  void SetUp() override {
    // The base fixture comes up first, because the browser is opened on top of it; TearDown undoes
    // the steps in reverse.
    BridgeTest::SetUp();
    browser_ = OpenBrowser();
    frame_ = browser_->GetMainFrame();
  }
  void TearDown() override {
    // Both references are dropped before the base tears down, so the fixture itself keeps no frame
    // or browser alive past that point.
    frame_ = nullptr;
    browser_ = nullptr;
    BridgeTest::TearDown();
  }

  // Evaluates, converts and prints in one step. The printed text carries a kind prefix, so a
  // single string comparison checks both type and value: "dbl:1" and "int:1" differ.
  std::string Convert(const std::string& expression) {
    return ValueText(V8Helpers::ToCefValue(Eval(frame_, expression)));
  }

  CefRefPtr<CefBrowser> browser_;
  CefRefPtr<CefFrame> frame_;
};

TEST_F(ValueConversionTest, ScriptValuesBecomeTypedCefValues) {
  struct Case {
    // Script source evaluated as an expression. The parentheses around {a: 1} matter: without them
    // the braces would parse as a block and the result would be the number 1.
    const char* expression;
    // For the getter that pushes 3, this also pins one read per element: a second read of index 0
    // would push another 3 and lengthen the result.
    const char* expected;
  };
  // CEF answers IsDouble for every number, so every number is a double.
  const Case cases[] = {
      {"true", "bool:true"},
      {"false", "bool:false"},
      {"0", "dbl:0"},
      {"-0", "dbl:-0"},
      {"-1", "dbl:-1"},
      {"1.5", "dbl:1.5"},
      {"2147483647", "dbl:2147483647"},
      {"2147483648", "dbl:2147483648"},
      {"4294967295", "dbl:4294967295"},
      {"-2147483649", "dbl:-2147483649"},
      {"2 ** 53 + 2", "dbl:9007199254740994"},
      {"0.1", "dbl:0.10000000000000001"},
      {"Infinity", "dbl:inf"},
      {"null", "null"},
      {"''", "str:\"\""},
      {"'hi'", "str:\"hi\""},
      {"'\\u00e9\\u4e2d'", "str:\"\\u00e9\\u4e2d\""},
      {"'\\ud83d\\ude00'", "str:\"\\ud83d\\ude00\""},
      // Through UTF-8 a lone surrogate can only become U+FFFD.
      {"'a\\ud800b'", "str:\"a\\ufffdb\""},
      {"'\\udc00'", "str:\"\\ufffd\""},
      {"'a\\u0000b'", "str:\"a\\u0000b\""},
      // Kinds that are not carried: a value with no setter applied.
      {"undefined", "null"},
      {"({a: 1})", "null"},
      {"(function f() {})", "null"},
      {"new Date(0)", "null"},
      {"new String('boxed')", "null"},
      {"new Uint8Array(2)", "null"},
      {"[]", "[]"},
      {"[1, [2, [3]]]", "[dbl:1, [dbl:2, [dbl:3]]]"},
      {"[1, undefined, 3]", "[dbl:1, null, dbl:3]"},
      {"[1, , 3]", "[dbl:1, null, dbl:3]"},
      {"['x', true, null, {}, [], 'y']",
       "[str:\"x\", bool:true, null, null, [], str:\"y\"]"},
      // Sharing is not a cycle.
      {"(() => { const s = [7]; return [s, [s]]; })()", "[[dbl:7], [[dbl:7]]]"},
      // A cycle stops where the array recurs; the rest is converted.
      {"(() => { const a = [1]; a.push(a, 2); return a; })()",
       "[dbl:1, null, dbl:2]"},
      {"(() => { const a = [1], b = ['b', a]; a.push(b); return a; })()",
       "[dbl:1, [str:\"b\", null]]"},
      // The length is read before every element and followed as it changes.
      {"(() => { const a = [1, 2];"
       "  Object.defineProperty(a, 0, {get() { a.push(3); return 0; }});"
       "  return a; })()",
       "[dbl:0, dbl:2, dbl:3]"},
      {"(() => { const a = [1, 2, 3];"
       "  Object.defineProperty(a, 0, {get() { a.length = 1; return 0; },"
       "                               configurable: true});"
       "  return a; })()",
       "[dbl:0]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    EXPECT_EQ(Convert(c.expression), c.expected);
  }
}

// The exception costs only its own slot: elements already converted stay, and the array keeps its
// length. The throwing element is last, so a skipped store would show as a shorter list.
TEST_F(ValueConversionTest, ElementWhoseReadThrowsBecomesNull) {
  EXPECT_EQ(Convert("(() => { const a = [1, 2, 3];"
                    "  Object.defineProperty(a, 2, {get() {"
                    "    throw new Error('boom'); }});"
                    "  return a; })()"),
            "[dbl:1, dbl:2, null]");
}

// Wraps the text in depth pairs of brackets: Nested(2, "1") is "[[1]]". Script source and printed
// values share the bracket form, so it builds both inputs and expectations.
std::string Nested(int depth, const std::string& innermost) {
  std::string text = innermost;
  for (int i = 0; i < depth; ++i)
    text = "[" + text + "]";
  return text;
}

TEST_F(ValueConversionTest, NestingIsCutOffBelowTheDepthLimit) {
  const int limit = V8Helpers::kMaxArrayDepth;
  // Exactly at the limit everything arrives.
  EXPECT_EQ(Convert(Nested(limit, "1")), Nested(limit, "dbl:1"));
  // One level more: the innermost array is stored as null.
  EXPECT_EQ(Convert(Nested(limit + 1, "1")), Nested(limit, "null"));
  // Far deeper than any stack would take unbounded.
  std::string cut_off = "null";
  // Builds the expectation from the inside out. If the limit were 2, it would be "[[null, dbl:2],
  // dbl:2]": every array that is kept still delivers the 2 that follows its nested one.
  for (int i = 0; i < limit; ++i)
    cut_off = "[" + cut_off + ", dbl:2]";
  // The nesting is made by a loop at run time, so the script parser never meets a literal 100000
  // levels deep.
  EXPECT_EQ(Convert("(() => { let a = [1]; for (let i = 0; i < 100000; ++i)"
                    "  a = [a, 2]; return a; })()"),
            cut_off);
  // concat puts 'tail' in the outermost array, beside the branch that gets cut. With a limit of 2,
  // [[[1]], 'tail'] becomes [[null], "tail"]: reaching the limit in one branch must not affect its
  // later siblings.
  EXPECT_EQ(Convert(Nested(limit + 1, "1") + ".concat(['tail'])"),
            "[" + Nested(limit - 1, "null") + ", str:\"tail\"]");
}

TEST_F(ValueConversionTest, EmptyStringNeedsNoConversionCall) {
  CefRefPtr<CefV8Value> empty = Eval(frame_, "''");
  // Reset after Eval, so conversions made while evaluating the script are not counted.
  cefsim::ResetStringConversionCounts();
  CefRefPtr<CefValue> value = V8Helpers::ToCefValue(empty);
  // The counts are taken before ValueText runs, so that printing the value cannot add to them.
  const cefsim::StringConversionCounts counts =
      cefsim::GetStringConversionCounts();
  EXPECT_EQ(counts.utf8_to_utf16, 0);
  EXPECT_EQ(counts.utf16_to_utf8, 0);
  EXPECT_EQ(ValueText(value), "str:\"\"");
}

// Real CEF never reaches the IsUInt row; a scripted value does.
TEST(ValueConversionFakeTest, UnsignedValuesKeepTheirNumber) {
  struct Case {
    uint32 number;
    const char* expected;
  };
  // The kind changes where a signed 32-bit int ends: 2147483647 still fits, while 2147483648 would
  // turn negative as an int and so must arrive as a double.
  const Case cases[] = {
      {0, "int:0"},
      {5, "int:5"},
      {2147483647u, "int:2147483647"},
      {2147483648u, "dbl:2147483648"},
      {4294967295u, "dbl:4294967295"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    CefRefPtr<FakeV8Value> value(new FakeV8Value());
    value->is_uint = true;
    value->uint_value = c.number;
    EXPECT_EQ(ValueText(V8Helpers::ToCefValue(value)), c.expected);
    // The range check and the store must share one fetched number.
    EXPECT_EQ(value->Calls("GetUIntValue"), 1);
  }
}

// Call counts reveal the order through where the asking stops: a value answering IsInt has been
// asked IsBool and IsDouble, but not IsNull or anything after it.
TEST(ValueConversionFakeTest, TestsAreAskedInOrderAtMostOnce) {
  struct Case {
    const char* name;
    void (*setup)(FakeV8Value*);
    const char* expected;
    // Tests that must be called exactly once; those in the full list but missing here must not be
    // called at all.
    std::vector<const char*> asked;
  };
  const Case cases[] = {
      {"int and uint kinds go by IsInt",
       [](FakeV8Value* v) {
         v->is_int = v->is_uint = true;
         v->int_value = -3;
       },
       "int:-3",
       {"IsBool", "IsDouble", "IsInt"}},
      {"IsDouble wins over IsInt",
       [](FakeV8Value* v) {
         // The value is a whole number on purpose: "dbl:2" shows the kind follows IsDouble, not
         // whether the number would fit an int.
         v->is_double = v->is_int = true;
         v->double_value = 2;
       },
       "dbl:2",
       {"IsBool", "IsDouble"}},
      {"nothing answers: no setter",
       [](FakeV8Value*) {},
       "null",
       {"IsBool", "IsDouble", "IsInt", "IsNull", "IsString", "IsUInt",
        "IsArray"}},
  };
  // Includes tests that no case expects, such as IsUndefined and IsObject: those kinds get their
  // null by falling through, without being asked about.
  const char* all[] = {"IsBool",       "IsDouble",   "IsInt",   "IsNull",
                       "IsString",     "IsUInt",     "IsArray", "IsUndefined",
                       "IsObject",     "IsFunction", "IsDate",  "IsPromise",
                       "IsArrayBuffer"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CefRefPtr<FakeV8Value> value(new FakeV8Value());
    c.setup(value.get());
    EXPECT_EQ(ValueText(V8Helpers::ToCefValue(value)), c.expected);
    for (const char* test : all) {
      bool expected_asked = false;
      // One side is made a std::string so that the text is compared, not the pointers.
      for (const char* asked : c.asked)
        expected_asked |= std::string(asked) == test;
      EXPECT_EQ(value->Calls(test), expected_asked ? 1 : 0) << test;
    }
  }
}

TEST(ValueConversionFakeTest, ArrayLengthIsReadBeforeEveryElement) {
  for (int n : {0, 1, 3}) {
    SCOPED_TRACE(n);
    CefRefPtr<FakeV8Value> array(new FakeV8Value());
    array->is_array = true;
    std::string expected = "[";
    for (int i = 0; i < n; ++i) {
      CefRefPtr<FakeV8Value> element(new FakeV8Value());
      element->is_int = true;
      element->int_value = i * 10;
      array->elements.push_back(element);
      expected += (i ? ", int:" : "int:") + std::to_string(i * 10);
    }
    EXPECT_EQ(ValueText(V8Helpers::ToCefValue(array)), expected + "]");
    // One read precedes each element and a final one ends the loop: 3 elements take 4 reads, and
    // an empty array takes 1.
    EXPECT_EQ(array->Calls("GetArrayLength"), n + 1);
    EXPECT_EQ(array->Calls("GetValue"), n);
  }
}

// Covers an element read that yields a null pointer rather than a value object. Index 0 holds the
// bool and index 1 the null pointer, which must still fill its slot.
TEST(ValueConversionFakeTest, ElementReadAsNullIsStoredAsNull) {
  CefRefPtr<FakeV8Value> array(new FakeV8Value());
  array->is_array = true;
  CefRefPtr<FakeV8Value> last(new FakeV8Value());
  last->is_bool = last->bool_value = true;
  // Last, so that no later element's padding could stand in for it.
  array->elements = {last, nullptr};
  EXPECT_EQ(ValueText(V8Helpers::ToCefValue(array)), "[bool:true, null]");
}

}  // namespace
