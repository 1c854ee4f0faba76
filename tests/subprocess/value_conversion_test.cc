// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Conversion of script values into CEF values: real values evaluated in the
// engine, and scripted ones for paths real CEF does not take.
#include "v8helpers/value_conversion.h"

#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cefsim/test_api/counters.h"
#include "message/bounds.h"
#include "message/trigger_client_event.h"
#include "tests/subprocess/support/bridge_fixture.h"
#include "tests/subprocess/support/fake_v8_value.h"
#include "tests/subprocess/support/value_text.h"
#include "v8helpers/process_message.h"

namespace {

using testing_support::FakeV8Value;
using testing_support::PageBridgeTest;
using testing_support::ValueText;

// For tests that need values made by the engine. The ValueConversionFakeTest cases script their
// values instead, which lets them count calls and give answers the engine would not.
class ValueConversionTest : public PageBridgeTest {
 protected:
  // Evaluates the expression in the main frame, converts the result and renders it as text. The
  // text names the type as well as the value, so "int 2" and "double 2" are told apart.
  std::string Convert(const std::string& expression) {
    return ValueText(V8Helpers::ToCefValue(Eval(main_, expression)));
  }
};

// In the row whose getter pushes 3, the length goes from 2 to 3 while index 0 is read, so three
// elements arrive. In the row that sets the length to 0 while index 1 is read, the value 2 just
// read is kept, and the next length check ends the walk.
TEST_F(ValueConversionTest, ScriptValuesBecomeTypedCefValues) {
  struct Case {
    const char* expression;
    const char* expected;
  };
  // CEF answers IsDouble for every number, so every number is a double.
  const Case cases[] = {
      {"true", "bool true"},
      {"false", "bool false"},
      {"0", "double 0"},
      {"-0", "double -0"},
      {"-1", "double -1"},
      {"1.5", "double 1.5"},
      {"2147483647", "double 2147483647"},
      {"2147483648", "double 2147483648"},
      {"4294967295", "double 4294967295"},
      {"-2147483649", "double -2147483649"},
      {"2 ** 53 + 2", "double 9007199254740994"},
      {"0.1", "double 0.1"},
      // CEF values have no room for these (nor has JSON).
      {"Infinity", "null"},
      {"-Infinity", "null"},
      {"NaN", "null"},
      {"[1, NaN, Infinity, -Infinity, 0 / 0, 2]",
       "list [double 1, null, null, null, null, double 2]"},
      {"null", "null"},
      {"''", "string \"\""},
      {"'hi'", "string \"hi\""},
      {"'\\u00e9\\u4e2d'", "string \"\u00e9\u4e2d\""},
      {"'\\ud83d\\ude00'", "string \"\U0001f600\""},
      // Through UTF-8 a lone surrogate can only become U+FFFD.
      {"'a\\ud800b'", "string \"a\ufffdb\""},
      {"'\\udc00'", "string \"\ufffd\""},
      {"'a\\u0000b'", "string \"a\\u0000b\""},
      // Kinds that are not carried: a value with no setter applied.
      {"undefined", "null"},
      {"({a: 1})", "null"},
      {"(function f() {})", "null"},
      {"new Date(0)", "null"},
      {"new String('boxed')", "null"},
      {"new Uint8Array(2)", "null"},
      {"[]", "list []"},
      {"[1, [2, [3]]]", "list [double 1, list [double 2, list [double 3]]]"},
      {"[1, undefined, 3]", "list [double 1, null, double 3]"},
      {"[1, , 3]", "list [double 1, null, double 3]"},
      {"['x', true, null, {}, [], 'y']",
       "list [string \"x\", bool true, null, null, list [], string \"y\"]"},
      // Sharing is not a cycle.
      {"(() => { const s = [7]; return [s, [s]]; })()",
       "list [list [double 7], list [list [double 7]]]"},
      // A cycle stops where the array recurs; the rest is converted.
      {"(() => { const a = [1]; a.push(a, 2); return a; })()",
       "list [double 1, null, double 2]"},
      {"(() => { const a = [1], b = ['b', a]; a.push(b); return a; })()",
       "list [double 1, list [string \"b\", null]]"},
      // The length is read before every element and followed as it changes.
      {"(() => { const a = [1, 2];"
       "  Object.defineProperty(a, 0, {get() { a.push(3); return 0; }});"
       "  return a; })()",
       "list [double 0, double 2, double 3]"},
      {"(() => { const a = [1, 2, 3];"
       "  Object.defineProperty(a, 0, {get() { a.length = 1; return 0; },"
       "                               configurable: true});"
       "  return a; })()",
       "list [double 0]"},
      {"(() => { const a = [1, 2, 3];"
       "  Object.defineProperty(a, 1, {get() { a.length = 0; return 2; },"
       "                               configurable: true});"
       "  return a; })()",
       "list [double 1, double 2]"},
      // CEF reads lengths from 2^31 up as negative ints; a length past the
      // message's element bound is not walked either.
      {"(() => { const a = []; a.length = 2 ** 32 - 1; a[5] = 'x';"
       "  return a; })()",
       "null"},
      {"(() => { const a = []; a.length = 2 ** 31; a[5] = 'x';"
       "  return [a, 'after']; })()",
       "list [null, string \"after\"]"},
      {"(() => { const a = []; a.length = 2 ** 31 - 1; a[5] = 'x';"
       "  return [1, a]; })()",
       "list [double 1, null]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    EXPECT_EQ(Convert(c.expression), c.expected);
  }
}

// The throwing getter sits at the last index, so the trailing null has to be stored for it; no
// later element is there to pad the list.
TEST_F(ValueConversionTest, ElementWhoseReadThrowsBecomesNull) {
  EXPECT_EQ(Convert("(() => { const a = [1, 2, 3];"
                    "  Object.defineProperty(a, 2, {get() {"
                    "    throw new Error('boom'); }});"
                    "  return a; })()"),
            "list [double 1, double 2, null]");
}

// |innermost| in |depth| arrays, as a script writes them (opening "[") or
// as the notation writes lists (opening "list [").
std::string Nested(int depth,
                   const std::string& innermost,
                   const std::string& opening = "[") {
  // Wraps from the inside out: depth 2 around "1" gives "[[1]]", or "list [list [1]]" with the
  // other opening. Depth 0 returns the innermost text unchanged.
  std::string text = innermost;
  for (int i = 0; i < depth; ++i)
    text = opening + text + "]";
  return text;
}

// The expected side of a Nested() script: the same number of levels, written as lists.
std::string NestedLists(int depth, const std::string& innermost) {
  return Nested(depth, innermost, "list [");
}

TEST_F(ValueConversionTest, NestingIsCutOffBelowTheDepthLimit) {
  // Taken from the production constant, so the expected texts follow if the limit changes.
  const int limit = bridge_bounds::kMaxArrayDepth;
  // Exactly at the limit everything arrives.
  EXPECT_EQ(Convert(Nested(limit, "1")), NestedLists(limit, "double 1"));
  // One level more: the innermost array is stored as null.
  EXPECT_EQ(Convert(Nested(limit + 1, "1")), NestedLists(limit, "null"));
  // Far deeper than any stack would take unbounded.
  std::string cut_off = "null";
  // Every array kept has its deeper neighbour first and 2 second. With a limit of 2 the text would
  // be "list [list [null, double 2], double 2]": the array on the third level is replaced by null,
  // while the 2 beside it still arrives.
  for (int i = 0; i < limit; ++i)
    cut_off = "list [" + cut_off + ", double 2]";
  EXPECT_EQ(Convert("(() => { let a = [1]; for (let i = 0; i < 100000; ++i)"
                    "  a = [a, 2]; return a; })()"),
            cut_off);
  // concat adds 'tail' to the outermost array without making it deeper. That array uses one level
  // itself, so limit - 1 lists remain inside its first element before the cut, and the element
  // after the cut branch is still converted.
  EXPECT_EQ(Convert(Nested(limit + 1, "1") + ".concat(['tail'])"),
            "list [" + NestedLists(limit - 1, "null") + ", string \"tail\"]");
}

TEST_F(ValueConversionTest, EmptyStringNeedsNoConversionCall) {
  CefRefPtr<CefV8Value> empty = Eval(main_, "''");
  // Reset only after Eval, so that conversions made while evaluating the script are not counted.
  cefsim::ResetStringConversionCounts();
  CefRefPtr<CefValue> value = V8Helpers::ToCefValue(empty);
  // The counters are copied before ValueText runs below, so whatever it converts to build its text
  // stays out of the result.
  const cefsim::StringConversionCounts counts =
      cefsim::GetStringConversionCounts();
  EXPECT_EQ(counts.utf8_to_utf16, 0);
  EXPECT_EQ(counts.utf16_to_utf8, 0);
  EXPECT_EQ(ValueText(value), "string \"\"");
}

// Real CEF never reaches the IsUInt row; a scripted value does.
TEST(ValueConversionFakeTest, UnsignedValuesKeepTheirNumber) {
  struct Case {
    uint32 number;
    const char* expected;
  };
  // The rows straddle the largest int. 2147483647 still fits and stays an int; 2147483648 does
  // not, so it becomes a double rather than wrapping to a negative number.
  const Case cases[] = {
      {0, "int 0"},
      {5, "int 5"},
      {2147483647u, "int 2147483647"},
      {2147483648u, "double 2147483648"},
      {4294967295u, "double 4294967295"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    CefRefPtr<FakeV8Value> value(new FakeV8Value());
    value->is_uint = true;
    value->uint_value = c.number;
    EXPECT_EQ(ValueText(V8Helpers::ToCefValue(value)), c.expected);
    // One read is enough for both the range check and the stored value.
    EXPECT_EQ(value->Calls("GetUIntValue"), 1);
  }
}

TEST(ValueConversionFakeTest, TestsAreAskedInOrderAtMostOnce) {
  struct Case {
    const char* name;
    // A plain function pointer, so the setup lambdas cannot capture anything; they work only on
    // the value passed in.
    void (*setup)(FakeV8Value*);
    const char* expected;
    std::vector<const char*> asked;
  };
  const Case cases[] = {
      {"int and uint kinds go by IsInt",
       [](FakeV8Value* v) {
         // The value claims both kinds. IsInt is asked first and its yes ends the search, so -3 is
         // stored from the int side and IsUInt is never asked.
         v->is_int = v->is_uint = true;
         v->int_value = -3;
       },
       "int -3",
       {"IsBool", "IsDouble", "IsInt"}},
      {"IsDouble wins over IsInt",
       [](FakeV8Value* v) {
         // The same 2 could be stored either way; the expected "double 2" shows that the earlier
         // test decides.
         v->is_double = v->is_int = true;
         v->double_value = 2;
       },
       "double 2",
       {"IsBool", "IsDouble"}},
      {"nothing answers: no setter",
       [](FakeV8Value*) {},
       "null",
       {"IsBool", "IsDouble", "IsInt", "IsNull", "IsString", "IsUInt",
        "IsArray"}},
  };
  // Includes tests that appear in no row's list, such as IsObject and IsPromise, so a conversion
  // that began to ask them would fail here.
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
      // Compared as std::string because comparing two char pointers would compare addresses, not
      // text.
      bool expected_asked = false;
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
    std::string expected = "list [";
    // Elements are 0, 10, 20 and so on, distinct so that a wrong order shows. For n = 3 the
    // expected text is "list [int 0, int 10, int 20]".
    for (int i = 0; i < n; ++i) {
      CefRefPtr<FakeV8Value> element(new FakeV8Value());
      element->is_int = true;
      element->int_value = i * 10;
      array->elements.push_back(element);
      expected += (i ? ", int " : "int ") + std::to_string(i * 10);
    }
    EXPECT_EQ(ValueText(V8Helpers::ToCefValue(array)), expected + "]");
    // One length read before each element and a last one that ends the walk: four reads for three
    // elements, and one for an empty array.
    EXPECT_EQ(array->Calls("GetArrayLength"), n + 1);
    EXPECT_EQ(array->Calls("GetValue"), n);
  }
}

// An array that states its length instead of being built to it, so negative and very large lengths
// cost nothing to set up. Reads of elements that were not supplied are answered by the hole.
CefRefPtr<FakeV8Value> SparseArray(int length) {
  CefRefPtr<FakeV8Value> array(new FakeV8Value());
  array->is_array = true;
  array->array_length = length;
  array->hole = new FakeV8Value();  // Answers nothing, as undefined.
  return array;
}

TEST(ValueConversionFakeTest, NonFiniteNumbersAreStoredAsNull) {
  const double kNumbers[] = {std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
  for (double number : kNumbers) {
    SCOPED_TRACE(number);
    CefRefPtr<FakeV8Value> value(new FakeV8Value());
    value->is_double = true;
    value->double_value = number;
    EXPECT_EQ(ValueText(V8Helpers::ToCefValue(value)), "null");
    CefRefPtr<FakeV8Value> array(new FakeV8Value());
    array->is_array = true;
    // The same value object appears twice; each occurrence is converted by itself, and a number
    // that cannot be stored does not spoil the list around it.
    array->elements = {value, value};
    EXPECT_EQ(ValueText(V8Helpers::ToCefValue(array)), "list [null, null]");
  }
}

// Neither is walked: no element is read.
TEST(ValueConversionFakeTest, LengthsThatCannotBeCarriedGiveNull) {
  struct Case {
    const char* name;
    int length;
  };
  // The lengths are the ints a caller would receive: the first two are what 2^31 and 2^32 - 1
  // become in 32 signed bits. The row one past the bound marks the exact edge;
  // ElementsUpToTheBoundArriveWhole covers the other side of it.
  const Case cases[] = {
      {"2^31 (read as INT_MIN)", std::numeric_limits<int>::min()},
      {"2^32 - 1 (read as -1)", -1},
      {"one past the bound", bridge_bounds::kMaxEventElements + 1},
      {"2^31 - 1", std::numeric_limits<int>::max()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CefRefPtr<FakeV8Value> array = SparseArray(c.length);
    EXPECT_EQ(ValueText(V8Helpers::ToCefValue(array)), "null");
    EXPECT_EQ(array->Calls("GetValue"), 0);
    // A single read shows that the array is refused on its first length check, before any element
    // is touched.
    EXPECT_EQ(array->Calls("GetArrayLength"), 1);
  }
}

TEST(ValueConversionFakeTest, ElementsUpToTheBoundArriveWhole) {
  const int bound = bridge_bounds::kMaxEventElements;
  CefRefPtr<FakeV8Value> array = SparseArray(bound);
  CefRefPtr<FakeV8Value> element(new FakeV8Value());
  element->is_bool = element->bool_value = true;
  // Index 0 is the hole, 1 to 4 are null pointers, 5 is the one real value, and everything from 6
  // up lies beyond the vector. Both ways of having no value are therefore met in one walk.
  array->elements.assign(6, nullptr);
  array->elements[5] = element;
  array->elements[0] = array->hole;
  CefRefPtr<CefValue> value = V8Helpers::ToCefValue(array);
  // Asserted first, since the list taken from the value is used without a check below.
  ASSERT_EQ(value->GetType(), VTYPE_LIST);
  CefRefPtr<CefListValue> list = value->GetList();
  // The size counts trailing nulls too: the last real value is at index 5, yet the list must keep
  // its full length.
  ASSERT_EQ(list->GetSize(), static_cast<size_t>(bound));
  EXPECT_EQ(list->GetType(0), VTYPE_NULL);
  EXPECT_EQ(list->GetType(5), VTYPE_BOOL);
  EXPECT_EQ(list->GetType(bound - 1), VTYPE_NULL);
  EXPECT_EQ(array->Calls("GetValue"), bound);
}

// The arrays of all arguments, at every depth, draw on one bound; an array
// that would pass it is stored as null, and so is an array around it with
// elements left to read. Other arguments arrive as usual.
TEST(ValueConversionFakeTest, ArgumentsOfOneMessageShareTheBound) {
  // The rows need an even bound: two halves fill it exactly only then, and the second row relies
  // on nothing being left for its one-element array.
  const int bound = bridge_bounds::kMaxEventElements;
  // The first argument is the event's name. It comes first in every call, ahead of the row's own
  // arguments.
  CefRefPtr<FakeV8Value> name(new FakeV8Value());
  name->is_string = true;
  name->string_value = "ev";
  CefRefPtr<FakeV8Value> after(new FakeV8Value());
  after->is_string = true;
  after->string_value = "after";
  // Builds the expected text in the same form as the switch below, so the two must change
  // together.
  auto List = [](int size) { return "list " + std::to_string(size); };
  // The inner value comes first, followed by |extra| elements that answer no test and would be
  // stored as null. With an inner length of bound - 1, the outer array's own element brings the
  // total to the bound exactly; with one extra element the total is bound + 1, so the outer array
  // becomes null as a whole.
  auto nested = [](CefRefPtr<CefV8Value> inner, int extra) {
    CefRefPtr<FakeV8Value> outer(new FakeV8Value());
    outer->is_array = true;
    outer->elements.push_back(inner);
    for (int i = 0; i < extra; ++i)
      outer->elements.push_back(new FakeV8Value());
    return outer;
  };
  struct Case {
    const char* name;
    CefV8ValueList arguments;
    std::vector<std::string> expected;  // Per argument: "list N" or "null".
  };
  // In the third row an array of bound + 1 is refused without using up any of the bound, which is
  // why a full-sized array after it still fits. In the second row the empty array arrives even
  // with nothing left, as it needs no elements.
  const Case cases[] = {
      {"two halves fill it",
       {SparseArray(bound / 2), SparseArray(bound / 2), after},
       {List(bound / 2), List(bound / 2), "str"}},
      {"one more element is past it",
       {SparseArray(bound / 2), SparseArray(bound / 2), SparseArray(1), after,
        SparseArray(0)},
       {List(bound / 2), List(bound / 2), "null", "str", List(0)}},
      {"an array past it spends nothing",
       {SparseArray(bound + 1), SparseArray(bound), after},
       {"null", List(bound), "str"}},
      // The outer array's element counts too.
      {"the inner array takes the rest",
       {nested(SparseArray(bound - 1), 0)},
       {"list 1"}},
      {"elements left around it",
       {nested(SparseArray(bound - 1), 1), after},
       {"null", "str"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CefV8ValueList arguments = {name};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    // The whole message is built here, rather than single values converted, because the bound is
    // shared only among the arguments of one message.
    CefRefPtr<CefProcessMessage> message = V8Helpers::CreateProcessMessage(
        trigger_client_event::kMessageName, arguments);
    CefRefPtr<CefListValue> list = message->GetArgumentList();
    // The name and the argument count come before the arguments, hence the 2 added here and to
    // each index below.
    ASSERT_EQ(list->GetSize(), c.expected.size() + 2);
    for (size_t i = 0; i < c.expected.size(); ++i) {
      SCOPED_TRACE(i);
      std::string got;
      switch (list->GetType(i + 2)) {
        case VTYPE_LIST:
          got = "list " + std::to_string(list->GetList(i + 2)->GetSize());
          break;
        case VTYPE_NULL:
          got = "null";
          break;
        case VTYPE_STRING:
          got = "str";
          break;
        // Gives a text that matches no expectation, so an unexpected type fails the comparison and
        // is named in its output.
        default:
          got = "type " + std::to_string(list->GetType(i + 2));
      }
      EXPECT_EQ(got, c.expected[i]);
    }
  }
}

TEST(ValueConversionFakeTest, ElementReadAsNullIsStoredAsNull) {
  CefRefPtr<FakeV8Value> array(new FakeV8Value());
  array->is_array = true;
  CefRefPtr<FakeV8Value> last(new FakeV8Value());
  last->is_bool = last->bool_value = true;
  // Last, so that no later element's padding could stand in for it.
  array->elements = {last, nullptr};
  // A null pointer from the element read must not end the walk or shorten the list; it takes its
  // place as a null entry.
  EXPECT_EQ(ValueText(V8Helpers::ToCefValue(array)), "list [bool true, null]");
}

}  // namespace
