// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The kind of a script value is fixed when its CefV8Value is made, and the
// type tests and getters answer as real CEF's do.
#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "tests/cefsim/script_fixture.h"

namespace {

using cefsim_test::ScriptTest;

// One bit for each type test, so the answers of one value fit in a single int. An array that
// answers both IsObject and IsArray gives 256 | 512 = 768, and a value that answers no test gives
// 0.
enum Flag {
  kUndefined = 1 << 0,
  kNull = 1 << 1,
  kBool = 1 << 2,
  kInt = 1 << 3,
  kUInt = 1 << 4,
  kDouble = 1 << 5,
  kDate = 1 << 6,
  kString = 1 << 7,
  kObject = 1 << 8,
  kArray = 1 << 9,
  kFunction = 1 << 10,
};

// Both integer kinds answer all three number tests.
constexpr int kIntegral = kInt | kUInt | kDouble;

// Asks all eleven type tests rather than just the expected ones, so comparing the result with a
// case's flags also fails on a test that wrongly says yes. The value must not be null.
int Flags(CefRefPtr<CefV8Value> value) {
  return (value->IsUndefined() ? kUndefined : 0) |
         (value->IsNull() ? kNull : 0) | (value->IsBool() ? kBool : 0) |
         (value->IsInt() ? kInt : 0) | (value->IsUInt() ? kUInt : 0) |
         (value->IsDouble() ? kDouble : 0) | (value->IsDate() ? kDate : 0) |
         (value->IsString() ? kString : 0) | (value->IsObject() ? kObject : 0) |
         (value->IsArray() ? kArray : 0) |
         (value->IsFunction() ? kFunction : 0);
}

// A script expression with what each getter must return for it, including the getters that do not
// suit its kind. Those give false, 0 or an empty string: "'5'" reads as 0 through the number
// getters, and 42 reads as false through GetBoolValue.
struct KindCase {
  const char* name;
  const char* expression;
  int flags;
  bool bool_value;
  // For an integral value, int_value and uint_value are the same 32 bits read with and without a
  // sign: -7 pairs with 4294967296 - 7 = 4294967289. A number that is only a double has 0 in both.
  int32 int_value;
  uint32 uint_value;
  double double_value;
  // Kept as UTF-16 units, so a case can expect an unpaired surrogate to come back unchanged; a
  // UTF-8 string could not state that.
  std::u16string string_value;
};

// Names the case in test listings.
void PrintTo(const KindCase& c, std::ostream* os) {
  *os << c.name;
}

class V8KindTest : public ScriptTest,
                   public testing::WithParamInterface<KindCase> {};

TEST_P(V8KindTest, ScriptValue) {
  const KindCase& c = GetParam();
  CefRefPtr<CefV8Value> value = Eval(c.expression);
  // This checks the handle, not the value. A symbol still gives a handle, which passes here and
  // then reports itself invalid below.
  ASSERT_TRUE(value);
  EXPECT_EQ(c.flags, Flags(value));
  // Only the values CEF gives no kind (symbols, big integers) are invalid.
  EXPECT_EQ(c.flags != 0, value->IsValid());
  EXPECT_EQ(c.bool_value, value->GetBoolValue());
  EXPECT_EQ(c.int_value, value->GetIntValue());
  EXPECT_EQ(c.uint_value, value->GetUIntValue());
  // NaN is not equal to itself, so EXPECT_EQ would fail even on the right answer.
  if (std::isnan(c.double_value)) {
    EXPECT_TRUE(std::isnan(value->GetDoubleValue()));
  } else {
    EXPECT_EQ(c.double_value, value->GetDoubleValue());
    // -0.0 == 0.0 holds, so the comparison above cannot tell them apart. The sign bit does, which
    // matters for the minus_zero case.
    EXPECT_EQ(std::signbit(c.double_value),
              std::signbit(value->GetDoubleValue()));
  }
  EXPECT_EQ(c.string_value, value->GetStringValue().ToString16());
}

// The number cases sit on both sides of each limit. Whole numbers from -2147483648 to 4294967295
// are integral, while one step outside, at -2147483649 and 4294967296, only the double test
// answers and the integer getters give 0. Minus zero is a double too. The result of an expression
// counts, not how it was written, so 3 / 1 is integral. Array kind follows the object itself: a
// subclass instance has it, but a proxy of an array, an array-like object and a typed array do
// not.
INSTANTIATE_TEST_SUITE_P(
    Table,
    V8KindTest,
    testing::Values(
        KindCase{"undefined", "undefined", kUndefined, false, 0, 0, 0, u""},
        KindCase{"null", "null", kNull, false, 0, 0, 0, u""},
        KindCase{"true", "true", kBool, true, 0, 0, 0, u""},
        KindCase{"false", "false", kBool, false, 0, 0, 0, u""},
        KindCase{"zero", "0", kIntegral, false, 0, 0, 0, u""},
        KindCase{"minus_zero", "-0", kDouble, false, 0, 0, -0.0, u""},
        KindCase{"int", "42", kIntegral, false, 42, 42, 42, u""},
        KindCase{"negative_int", "-7", kIntegral, false, -7, 4294967289u, -7,
                 u""},
        KindCase{"int_max", "2147483647", kIntegral, false, 2147483647,
                 2147483647u, 2147483647.0, u""},
        KindCase{"int_min", "-2147483648", kIntegral, false, -2147483647 - 1,
                 2147483648u, -2147483648.0, u""},
        KindCase{"uint_low", "2147483648", kIntegral, false, -2147483647 - 1,
                 2147483648u, 2147483648.0, u""},
        KindCase{"uint_max", "4294967295", kIntegral, false, -1, 4294967295u,
                 4294967295.0, u""},
        KindCase{"past_uint", "4294967296", kDouble, false, 0, 0, 4294967296.0,
                 u""},
        KindCase{"below_int", "-2147483649", kDouble, false, 0, 0,
                 -2147483649.0, u""},
        KindCase{"fraction", "1.5", kDouble, false, 0, 0, 1.5, u""},
        KindCase{"integral_double_expr", "3 / 1", kIntegral, false, 3, 3, 3,
                 u""},
        KindCase{"nan", "NaN", kDouble, false, 0, 0, NAN, u""},
        KindCase{"infinity", "Infinity", kDouble, false, 0, 0, INFINITY, u""},
        KindCase{"minus_infinity", "-Infinity", kDouble, false, 0, 0, -INFINITY,
                 u""},
        KindCase{"string", "'h\\u00e9\\ud83d'", kString, false, 0, 0, 0,
                 std::u16string(u"h\u00e9\xd83d", 3)},
        KindCase{"empty_string", "''", kString, false, 0, 0, 0, u""},
        KindCase{"numeric_string", "'5'", kString, false, 0, 0, 0, u"5"},
        KindCase{"date", "new Date(0)", kDate, false, 0, 0, 0, u""},
        KindCase{"array", "[1, 2]", kObject | kArray, false, 0, 0, 0, u""},
        KindCase{"array_like", "({length: 2, 0: 1})", kObject, false, 0, 0, 0,
                 u""},
        KindCase{"proxy_of_array", "new Proxy([], {})", kObject, false, 0, 0, 0,
                 u""},
        KindCase{"function", "(function f() {})", kObject | kFunction, false, 0,
                 0, 0, u""},
        KindCase{"number_object", "new Number(5)", kObject, false, 0, 0, 0,
                 u""},
        KindCase{"string_object", "new String('s')", kObject, false, 0, 0, 0,
                 u""},
        KindCase{"array_subclass", "new (class extends Array {})(3)",
                 kObject | kArray, false, 0, 0, 0, u""},
        KindCase{"typed_array", "new Uint8Array(2)", kObject, false, 0, 0, 0,
                 u""},
        KindCase{"arguments", "(function () { return arguments; })(1, 2)",
                 kObject, false, 0, 0, 0, u""},
        KindCase{"symbol", "Symbol('s')", 0, false, 0, 0, 0, u""},
        KindCase{"bigint", "10n", 0, false, 0, 0, 0, u""}),
    [](const testing::TestParamInfo<KindCase>& info) {
      // Becomes the last part of the test name, as in Table/V8KindTest.ScriptValue/minus_zero.
      // Names must be unique within the table and use only letters, digits and underscores.
      return std::string(info.param.name);
    });

struct CreatedCase {
  const char* name;
  // A function rather than a finished value, because the table is built before a fixture exists,
  // and creating a value needs a running engine and, for arrays and objects, an entered context.
  std::function<CefRefPtr<CefV8Value>()> create;
  int flags;
  int32 int_value;
  uint32 uint_value;
  double double_value;
};

// Names the case in test listings.
void PrintTo(const CreatedCase& c, std::ostream* os) {
  *os << c.name;
}

class V8CreatedKindTest : public ScriptTest,
                          public testing::WithParamInterface<CreatedCase> {};

// Created values keep the kind of their factory, whatever the number.
TEST_P(V8CreatedKindTest, CreatedValue) {
  const CreatedCase& c = GetParam();
  CefRefPtr<CefV8Value> value = c.create();
  ASSERT_TRUE(value);
  EXPECT_EQ(c.flags, Flags(value));
  // Only the values CEF gives no kind (symbols, big integers) are invalid.
  EXPECT_EQ(c.flags != 0, value->IsValid());
  EXPECT_EQ(c.int_value, value->GetIntValue());
  EXPECT_EQ(c.uint_value, value->GetUIntValue());
  // Plain equality is enough here, since the table has no NaN and no minus zero.
  EXPECT_EQ(c.double_value, value->GetDoubleValue());
}

// CreateDouble(3.0) stays a double and reads as 0 through the integer getters, although a 3
// computed in script is integral. CreateUInt(3000000000) still answers the int test, and its int
// reading wraps to 3000000000 - 4294967296 = -1294967296.
INSTANTIATE_TEST_SUITE_P(
    Table,
    V8CreatedKindTest,
    testing::Values(
        CreatedCase{"int", [] { return CefV8Value::CreateInt(-1); }, kIntegral,
                    -1, 4294967295u, -1},
        CreatedCase{"uint", [] { return CefV8Value::CreateUInt(3000000000u); },
                    kIntegral, -1294967296, 3000000000u, 3000000000.0},
        CreatedCase{"integral_double",
                    [] { return CefV8Value::CreateDouble(3.0); }, kDouble, 0, 0,
                    3.0},
        CreatedCase{"bool", [] { return CefV8Value::CreateBool(true); }, kBool,
                    0, 0, 0},
        CreatedCase{"array", [] { return CefV8Value::CreateArray(3); },
                    kObject | kArray, 0, 0, 0},
        CreatedCase{"object",
                    [] { return CefV8Value::CreateObject(nullptr, nullptr); },
                    kObject, 0, 0, 0}),
    [](const testing::TestParamInfo<CreatedCase>& info) {
      return std::string(info.param.name);
    });

// Values made in script keep their kind when handed back to script.
TEST_F(ScriptTest, CreatedValuesReachScriptUnchanged) {
  CefRefPtr<CefV8Value> global = context_->GetGlobal();
  // The largest uint32. If it passed through a signed int on the way, script would see -1.
  global->SetValue("u", CefV8Value::CreateUInt(4294967295u),
                   V8_PROPERTY_ATTRIBUTE_NONE);
  // The second character lies beyond U+FFFF, so script must see it as the two units D83D and DE00,
  // which the comparison below spells out.
  global->SetValue("s", CefV8Value::CreateString(u"\u00e9\U0001F600"),
                   V8_PROPERTY_ATTRIBUTE_NONE);
  global->SetValue("a", CefV8Value::CreateArray(3), V8_PROPERTY_ATTRIBUTE_NONE);
  EXPECT_EQ("4294967295|true|3|true",
            EvalToString("[u, s === '\\u00e9\\ud83d\\ude00', a.length, "
                         "Array.isArray(a)].join('|')"));
}

}  // namespace
