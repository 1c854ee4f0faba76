/*
 * Decodes fuzz input into a table of script values and writes the script that builds them and
 * raises one event with some of them. DecodeValueProgram first draws the values, then the arrays'
 * elements, then the call, its name and its arguments, all referring to values by index. Script()
 * keeps the same order of building: each value becomes n[i], and arrays are filled only once all
 * of them exist, which is what lets them contain themselves or later values. IsStatic() tells the
 * checker whether reading an array could change what the others hold.
 */
#include "fuzz/value_program.h"

#include <cmath>
#include <cstdio>

#include "fuzz/model_bounds.h"

namespace fuzz {

namespace {

// Small enough that one input runs in milliseconds, but for the few that
// reach the bounds (kBoundLengths, kLongStringBytes), which the bounds
// keep to seconds: a timeout then means a real hang, not a big input.
constexpr int kMaxValues = 48;
// Also the limit for the length that a getter may set on its own array.
constexpr int kMaxLength = 24;
constexpr int kMaxSparseTail = 200;
constexpr int kMaxUnits = 32;
constexpr int kMaxArguments = 8;
// Past the depth limit.
constexpr int kMaxChainDepth = model_bounds::kMaxArrayDepth + 20;

// These are 64-bit, but the tables below hold uint32_t in braces, so a bound that no longer fits
// 32 bits stops the build instead of being cut short.
constexpr int64_t kElements = model_bounds::kMaxEventElements;
constexpr int64_t kBytes = model_bounds::kMaxEventBytes;
constexpr int64_t kSlot = model_bounds::kElementSlotBytes;

// Lengths no array is walked to: 2^31, 2^32 - 1, 2^31 - 1 and one past the
// element bound.
const uint32_t kLongLengths[] = {2147483648u, 4294967295u, 2147483647u,
                                 kElements + 1};

// The other side of the element bound, and both sides of its half (two
// such arrays fill it): with kLongLengths, a bound moved either way changes
// what arrives. Each takes the conversion seconds under the sanitizers, as
// does every string below: they come rarely (one in kRareChoices of the
// choices that may make them), so that the rest keeps its pace.
const uint32_t kBoundLengths[] = {kElements / 2 - 1, kElements / 2,
                                  kElements / 2 + 1, kElements - 1, kElements};

// String sizes, in bytes, on both sides of the byte bound and of its half,
// and of the bound less one element's slot (with one element after it, on
// either side of the slot's size).
const uint32_t kLongStringBytes[] = {
    kBytes / 2 - 1, kBytes / 2, kBytes / 2 + 1, kBytes - 1,
    kBytes,         kBytes + 1, kBytes - kSlot, kBytes - kSlot + 1};

constexpr uint32_t kRareChoices = 1 << 16;

// Includes both zeros, the neighbours of the 32-bit limits, and 2^53 + 1, which no double can hold
// and which therefore becomes 9007199254740992.
const double kSpecialNumbers[] = {
    0.0,          -0.0,          NAN,           INFINITY,
    -INFINITY,    2147483647.0,  2147483648.0,  4294967295.0,
    4294967296.0, -2147483648.0, -2147483649.0, 9007199254740993.0,
    5e-324,       1.5,           -1.0,          1e308};

struct OtherKind {
  const char* expression;
  // True for proxies over arrays, which Array.isArray accepts. It makes the program non-static,
  // since the model cannot vouch for what reading them gives.
  bool array_like;
};

const OtherKind kOtherKinds[] = {
    {"({a: 1})", false},
    {"(function f() {})", false},
    {"(() => 1)", false},
    {"new Date(0)", false},
    {"Symbol('s')", false},
    {"10n", false},
    {"new Uint8Array(2)", false},
    {"new ArrayBuffer(4)", false},
    {"new String('boxed')", false},
    {"new Number(5)", false},
    {"Object.create(null)", false},
    {"Promise.resolve(1)", false},
    {"/re/g", false},
    {"new Map([[1, 2]])", false},
    {"new Proxy([1, [2]], {})", true},
    {"new Proxy([], {get(t, k) { throw Error('trap'); }})", true},
};

// Surrogates are drawn singly, so most strings that have them hold unpaired ones; a pair appears
// when a low one happens to follow a high one.
char16_t StringUnit(FuzzInput& input) {
  switch (input.Below(5)) {
    case 0:
      return static_cast<char16_t>(0xd800 + input.Below(0x400));  // High.
    case 1:
      return static_cast<char16_t>(0xdc00 + input.Below(0x400));  // Low.
    case 2:
      return input.Unit();
    default:
      return static_cast<char16_t>(0x20 + input.Below(95));  // ASCII.
  }
}

// index is the value's own position in the table. Arrays come out empty here and get their
// elements in a second pass.
ProgramValue DecodeValue(FuzzInput& input, int index) {
  ProgramValue value;
  switch (input.Below(12)) {
    case 0:
      value.kind = ProgramValue::Kind::kUndefined;
      break;
    case 1:
      value.kind = ProgramValue::Kind::kNull;
      break;
    case 2:
      value.kind = ProgramValue::Kind::kBool;
      value.flag = input.Bool();
      break;
    case 3:
      value.kind = ProgramValue::Kind::kNumber;
      value.number = static_cast<int32_t>(input.Unit() << 16 | input.Unit());
      break;
    case 4:
      value.kind = ProgramValue::Kind::kNumber;
      value.number = input.Double();
      break;
    case 5:
      value.kind = ProgramValue::Kind::kNumber;
      value.number = kSpecialNumbers[input.Below(std::size(kSpecialNumbers))];
      break;
    case 6: {
      value.kind = ProgramValue::Kind::kString;
      const int length = input.Below(kMaxUnits + 1);
      // The longest strings are, rarely, ASCII as long as the byte bound.
      if (length == kMaxUnits) {
        // Only a drawn length of 32 leads here, and then 8 choices in 65536 pick a long string.
        // Otherwise the loop below makes an ordinary string of 32 units.
        const uint32_t choice = input.Below(kRareChoices);
        if (choice < std::size(kLongStringBytes)) {
          // One ASCII unit is one byte in UTF-8, so the repeat count is the size in bytes, and the
          // script stays short.
          value.units = u"x";
          value.repeat = kLongStringBytes[choice];
          break;
        }
      }
      for (int i = 0; i < length; ++i)
        value.units.push_back(StringUnit(input));
      break;
    }
    case 7: {
      const OtherKind& other = kOtherKinds[input.Below(std::size(kOtherKinds))];
      value.kind = ProgramValue::Kind::kOther;
      value.expression = other.expression;
      value.array_like = other.array_like;
      break;
    }
    case 8:
      // The first value has no earlier one to wrap, so it becomes an array instead.
      if (index > 0) {
        value.kind = ProgramValue::Kind::kChain;
        value.depth = 1 + input.Below(kMaxChainDepth);
        value.node = input.Below(index);  // Exists when the chain is made.
        break;
      }
      [[fallthrough]];
    default:
      value.kind = ProgramValue::Kind::kArray;
      break;
  }
  return value;
}

// value_count is the size of the whole table, so an element may refer to a later value or to the
// array itself, which makes cycles.
void DecodeElements(FuzzInput& input, int value_count, ProgramValue* array) {
  int length = input.Below(kMaxLength + 1);
  const bool sparse_tail = input.Below(8) == 0;
  for (int i = 0; i < length; ++i) {
    ProgramValue::Element element;
    // Two choices in ten are holes, six are plain values and two are getters.
    const uint32_t choice = input.Below(10);
    if (choice < 2) {
      element.kind = ProgramValue::Element::Kind::kHole;
    } else if (choice < 8) {
      element.kind = ProgramValue::Element::Kind::kNode;
      element.node = input.Below(value_count);
    } else {
      element.kind = ProgramValue::Element::Kind::kGetter;
      element.node = input.Below(value_count);
      // Relies on the four effects being numbered 0 to 3.
      element.effect =
          static_cast<ProgramValue::Element::Effect>(input.Below(4));
      element.new_length = input.Below(kMaxLength + 1);
    }
    array->elements.push_back(element);
  }
  if (sparse_tail) {
    // There are 204 choices: 200 to 203 take a long length, and 199 draws once more for a bound
    // length.
    const uint32_t tail = input.Below(kMaxSparseTail + std::size(kLongLengths));
    // Without that second draw rare is kRareChoices, which is past the end of kBoundLengths and so
    // selects none.
    const uint32_t rare =
        tail == kMaxSparseTail - 1 ? input.Below(kRareChoices) : kRareChoices;
    if (rare < std::size(kBoundLengths))
      array->long_length = kBoundLengths[rare];
    else if (tail < kMaxSparseTail)
      array->elements.resize(length + 1 + tail);
    else
      array->long_length = kLongLengths[tail - kMaxSparseTail];
  }
}

// Not-a-number, the infinities and zero are handled first, because printf's forms of the first two
// are no script literals and the sign of zero needs signbit: -0.0 == 0 is true.
std::string NumberLiteral(double number) {
  if (std::isnan(number))
    return "NaN";
  if (std::isinf(number))
    return number > 0 ? "Infinity" : "-Infinity";
  if (number == 0)
    return std::signbit(number) ? "-0" : "0";
  char buffer[40];
  // 17 significant digits bring back the very same double, and the longest result, 24 characters,
  // fits the buffer.
  std::snprintf(buffer, sizeof(buffer), "%.17g", number);
  return std::string("(") + buffer + ")";
}

// Spells the units as numbers, so the script text stays ASCII and an unpaired surrogate arrives
// unchanged: 0xd800 becomes String.fromCharCode(55296).
std::string StringLiteral(const std::u16string& units) {
  if (units.empty())
    return "''";
  std::string text = "String.fromCharCode(";
  for (size_t i = 0; i < units.size(); ++i) {
    if (i)
      text += ",";
    text += std::to_string(static_cast<unsigned>(units[i]));
  }
  return text + ")";
}

std::string Ref(int node) {
  return "n[" + std::to_string(node) + "]";
}

std::string ValueExpression(const ProgramValue& value) {
  switch (value.kind) {
    case ProgramValue::Kind::kUndefined:
      return "undefined";
    case ProgramValue::Kind::kNull:
      return "null";
    case ProgramValue::Kind::kBool:
      return value.flag ? "true" : "false";
    case ProgramValue::Kind::kNumber:
      return NumberLiteral(value.number);
    case ProgramValue::Kind::kString:
      // Keeps a string of many bytes as one short expression, such as
      // String.fromCharCode(120).repeat(1000).
      if (value.repeat != 1) {
        return StringLiteral(value.units) + ".repeat(" +
               std::to_string(value.repeat) + ")";
      }
      return StringLiteral(value.units);
    case ProgramValue::Kind::kOther:
      return value.expression;
    case ProgramValue::Kind::kArray:
      return "[]";
    // chain(n[2], 3) is [[[n[2]]]]. It is evaluated at once, so n[2] must already be set, which
    // DecodeValue ensures by choosing an earlier index.
    case ProgramValue::Kind::kChain:
      return "chain(" + Ref(value.node) + ", " + std::to_string(value.depth) +
             ")";
  }
  return "undefined";
}

// array is the index of the array that owns the getter, so the effects change that array while it
// is being read.
std::string GetterBody(int array, const ProgramValue::Element& element) {
  using Effect = ProgramValue::Element::Effect;
  std::string body;
  switch (element.effect) {
    case Effect::kNone:
      break;
    case Effect::kThrow:
      // Returns early, as the element's node is never delivered.
      return "throw new Error('getter');";
    case Effect::kPush:
      // Bounded: the array grows a little, never without end.
      body = "if (budget > 0) { --budget; " + Ref(array) + ".push(0); } ";
      break;
    case Effect::kSetLength:
      // A new length of 0 to 24 may drop elements not yet read, or add holes at the end.
      body =
          Ref(array) + ".length = " + std::to_string(element.new_length) + "; ";
      break;
  }
  return body + "return " + Ref(element.node) + ";";
}

}  // namespace

// Looks at the whole table, not just at what the arguments reach, so a getter in an unused array
// also makes the program non-static. That errs towards checking less.
bool ValueProgram::IsStatic() const {
  for (const ProgramValue& value : values) {
    if (value.array_like)
      return false;
    for (const ProgramValue::Element& element : value.elements) {
      if (element.kind == ProgramValue::Element::Kind::kGetter)
        return false;
    }
  }
  return true;
}

std::string ValueProgram::Script() const {
  std::string script =
      "(() => {\n"
      "let budget = 8;\n"
      "const chain = (a, d) => { for (let i = 0; i < d; ++i) a = [a];"
      " return a; };\n"
      "const n = [];\n";
  // All values have to exist before the next loop, since an element that refers to a later one
  // would otherwise store undefined.
  for (size_t i = 0; i < values.size(); ++i)
    script += Ref(i) + " = " + ValueExpression(values[i]) + ";\n";
  for (size_t i = 0; i < values.size(); ++i) {
    const ProgramValue& value = values[i];
    if (value.kind != ProgramValue::Kind::kArray)
      continue;
    // Holes get no statement of their own, so the length must be set for those at the end to
    // count: a value and a hole give length 2 with slot 1 absent.
    script +=
        Ref(i) + ".length = " + std::to_string(value.elements.size()) + ";\n";
    for (size_t e = 0; e < value.elements.size(); ++e) {
      const ProgramValue::Element& element = value.elements[e];
      const std::string slot = Ref(i) + "[" + std::to_string(e) + "]";
      if (element.kind == ProgramValue::Element::Kind::kNode) {
        script += slot + " = " + Ref(element.node) + ";\n";
      } else if (element.kind == ProgramValue::Element::Kind::kGetter) {
        // The getter must be configurable: an array cannot be shortened past an element that is
        // not, and kSetLength would then fail to drop it.
        script += "Object.defineProperty(" + Ref(i) + ", " + std::to_string(e) +
                  ", {configurable: true, enumerable: true, get() { " +
                  GetterBody(i, element) + " }});\n";
      }
    }
    // Comes after the elements' own length, which would otherwise overwrite it. Only the length
    // grows; the added slots are holes.
    if (value.long_length) {
      script +=
          Ref(i) + ".length = " + std::to_string(value.long_length) + ";\n";
    }
  }
  const std::string name_ref = Ref(name);
  const std::string first = has_name ? name_ref : "";
  std::string list;
  for (size_t i = 0; i < arguments.size(); ++i)
    list += (i ? ", " : "") + Ref(arguments[i]);
  switch (call) {
    case Call::kClient:
      // Without a name the list is empty as well, and the call becomes client.TriggerEvent().
      script += "client.TriggerEvent(" + first +
                (has_name && !list.empty() ? ", " : "") + list + ");\n";
      break;
    case Call::kPage:
      script += "uCef.triggerEvent(" + name_ref + ", [" + list + "]);\n";
      break;
    // Arguments that were decoded are left out here; the fuzzer expects a TypeError and no
    // message.
    case Call::kPageWithoutArgs:
      script += "uCef.triggerEvent(" + name_ref + ");\n";
      break;
  }
  // The enclosing function keeps n and budget local, so the script itself leaves no global
  // reference to the values.
  return script + "})();\n";
}

ValueProgram DecodeValueProgram(FuzzInput& input) {
  ValueProgram program;
  // At least one value, so that the name and each argument have something to refer to.
  const int count = 1 + input.Below(kMaxValues);
  for (int i = 0; i < count; ++i)
    program.values.push_back(DecodeValue(input, i));
  // A separate pass, after the last value is drawn, so the values' input comes before that of the
  // elements.
  for (ProgramValue& value : program.values) {
    if (value.kind == ProgramValue::Kind::kArray)
      DecodeElements(input, count, &value);
  }
  program.call = static_cast<ValueProgram::Call>(input.Below(3));
  // Only client calls can lack a name, one in sixteen; for the other two nothing is drawn here.
  program.has_name =
      program.call != ValueProgram::Call::kClient || input.Below(16) != 0;
  // Any value may be the name, not just a string.
  program.name = input.Below(count);
  const int argument_count = input.Below(kMaxArguments + 1);
  // The count is drawn even without a name, but then no arguments are added, as the first of them
  // would take the name's place.
  for (int i = 0; i < argument_count && program.has_name; ++i)
    program.arguments.push_back(input.Below(count));
  return program;
}

}  // namespace fuzz
