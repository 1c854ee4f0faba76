/*
 * Judges event messages in two ways, each giving an empty string when all is well and otherwise a
 * description of the first problem met. MessageProblem checks the fixed entries, then walks the
 * arguments through CarriedProblem, which needs no model of their values. ValueProblem compares
 * one entry with the tree of ExpectedValue that the model worked out. Both recurse into nested
 * lists, and both shorten the strings they report through Units.
 */
#include "fuzz/message_checks.h"

#include <cmath>
#include <cstring>

#include "fuzz/model_bounds.h"

// The loops over every unit of a string, which may be as long as the byte
// bound: without coverage's hook on each of their comparisons, an input at
// the bound runs in seconds. Their branches give the fuzzer nothing to
// follow.
#if defined(__clang__)
#define FUZZ_NO_COVERAGE __attribute__((no_sanitize("coverage")))
#else
#define FUZZ_NO_COVERAGE
#endif

namespace fuzz {

namespace {

constexpr int kDepthLimit = model_bounds::kMaxArrayDepth;
constexpr size_t kElementBound = model_bounds::kMaxEventElements;

// The first units of |text|, as numbers: a report stays short whatever
// the string's size.
std::string Units(const std::u16string& text) {
  constexpr size_t kShown = 64;
  std::string out;
  for (size_t i = 0; i < text.size() && i < kShown; ++i)
    out += std::to_string(static_cast<unsigned>(text[i])) + " ";
  // A text of 70 units prints its first 64 and then the total.
  if (text.size() > kShown)
    out += "... (" + std::to_string(text.size()) + " units) ";
  return out;
}

// Whether |text| is |unit| |repeat| times.
FUZZ_NO_COVERAGE bool IsRepeated(const std::u16string& text,
                                 const std::u16string& unit,
                                 int64_t repeat) {
  const size_t size = unit.size();
  // Equal sizes keep every memcmp below inside the text. They also cover an empty unit: the text
  // must then be empty, so the loop, whose step would be zero, never runs. For "ab" three times, 6
  // units are compared at 0, 2 and 4.
  if (text.size() != size * static_cast<size_t>(repeat))
    return false;
  for (size_t at = 0; at < text.size(); at += size) {
    if (std::memcmp(text.data() + at, unit.data(), size * sizeof(char16_t)))
      return false;
  }
  return true;
}

// Whether |text| holds a surrogate that is not half of a pair.
FUZZ_NO_COVERAGE bool HasLoneSurrogate(const std::u16string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit < 0xd800 || unit > 0xdfff)
      continue;
    // A low half met here is alone, since the step below skips the second half of each good pair.
    // The end test must come before the read of the next unit.
    if (unit > 0xdbff || i + 1 == text.size() || text[i + 1] < 0xdc00 ||
        text[i + 1] > 0xdfff) {
      return true;
    }
    ++i;
  }
  return false;
}

// Problems of entry |index| as a converted value, |depth| lists deep;
// |elements| counts the list elements seen so far.
std::string CarriedProblem(const CefRefPtr<CefListValue>& list,
                           size_t index,
                           int depth,
                           size_t* elements) {
  const std::string where = " at depth " + std::to_string(depth);
  switch (list->GetType(index)) {
    case VTYPE_NULL:
    case VTYPE_BOOL:
    case VTYPE_INT:
      return "";
    case VTYPE_DOUBLE:
      if (!std::isfinite(list->GetDouble(index)))
        return "a non-finite number travels" + where;
      return "";
    case VTYPE_STRING: {
      const std::u16string text = list->GetString(index).ToString16();
      if (HasLoneSurrogate(text))
        return "a lone surrogate travels" + where + ": " + Units(text);
      return "";
    }
    case VTYPE_LIST: {
      // An argument itself is at depth 0, so a list at depth 99 passes and one at depth 100 is
      // refused, which allows 100 levels.
      if (depth >= kDepthLimit)
        return "lists nested past the depth limit";
      CefRefPtr<CefListValue> inner = list->GetList(index);
      *elements += inner->GetSize();
      // The size is added before the entries are walked, so a list that goes past the bound is
      // refused unread. Exactly 1048576 elements still pass.
      if (*elements > kElementBound)
        return "more list elements than the bound" + where;
      for (size_t i = 0; i < inner->GetSize(); ++i) {
        std::string problem = CarriedProblem(inner, i, depth + 1, elements);
        if (!problem.empty())
          return problem;
      }
      return "";
    }
    default:
      return "a value of type " + std::to_string(list->GetType(index)) + where;
  }
}

bool SameNumber(double a, double b) {
  // Any two NaNs count as the same, whatever their bits, which the memcmp below would tell apart.
  if (std::isnan(a) || std::isnan(b))
    return std::isnan(a) && std::isnan(b);
  return std::memcmp(&a, &b, sizeof(a)) == 0;  // Keeps -0 apart from 0.
}

}  // namespace

std::string MessageProblem(const CefRefPtr<CefProcessMessage>& message,
                           const std::u16string* event_name,
                           size_t argument_count) {
  if (message->GetName().ToString() != "TriggerClientEvent")
    return "message named " + message->GetName().ToString();
  CefRefPtr<CefListValue> list = message->GetArgumentList();
  // Entry 0 is the event name, entry 1 the count, and the arguments follow: 3 arguments make 5
  // entries. Checking the size first makes the fixed indices below valid.
  if (list->GetSize() != argument_count + 2) {
    return "argument list of " + std::to_string(list->GetSize()) +
           " entries for " + std::to_string(argument_count) + " arguments";
  }
  if (list->GetType(0) != VTYPE_STRING)
    return "entry 0 is no string";
  if (event_name && !IsRepeated(list->GetString(0).ToString16(), *event_name,
                                event_name->empty() ? 0 : 1)) {
    return "event name " + Units(list->GetString(0).ToString16()) +
           "instead of " + Units(*event_name);
  }
  if (list->GetType(1) != VTYPE_INT ||
      list->GetInt(1) != static_cast<int>(argument_count)) {
    return "wrong argument count in entry 1";
  }
  // One counter serves all arguments, because the element bound is for the whole event.
  size_t elements = 0;
  for (size_t i = 2; i < list->GetSize(); ++i) {
    std::string problem = CarriedProblem(list, i, 0, &elements);
    if (!problem.empty())
      return "argument " + std::to_string(i - 1) + ": " + problem;
  }
  return "";
}

std::string ValueProblem(const CefRefPtr<CefListValue>& list,
                         size_t index,
                         const ExpectedValue& expected) {
  const CefValueType type = list->GetType(index);
  // The model gives finite numbers as VTYPE_DOUBLE, so an int entry fails here although
  // CarriedProblem lets it pass.
  if (type != expected.type) {
    return "type " + std::to_string(type) + " instead of " +
           std::to_string(expected.type) + " at index " + std::to_string(index);
  }
  switch (type) {
    case VTYPE_BOOL:
      return list->GetBool(index) == expected.flag ? "" : "another bool";
    case VTYPE_DOUBLE:
      return SameNumber(list->GetDouble(index), expected.number)
                 ? ""
                 : "another number";
    case VTYPE_STRING: {
      const std::u16string text = list->GetString(index).ToString16();
      return IsRepeated(text, expected.text, expected.repeat)
                 ? ""
                 : "another string: " + Units(text);
    }
    case VTYPE_LIST: {
      CefRefPtr<CefListValue> inner = list->GetList(index);
      if (inner->GetSize() != expected.items.size()) {
        return "a list of " + std::to_string(inner->GetSize()) +
               " instead of " + std::to_string(expected.items.size());
      }
      for (size_t i = 0; i < expected.items.size(); ++i) {
        std::string problem = ValueProblem(inner, i, expected.items[i]);
        // Each level puts its index in front, so the report reads as a path from the outside in,
        // such as "[1] [2] another bool".
        if (!problem.empty())
          return "[" + std::to_string(i) + "] " + problem;
      }
      return "";
    }
    // A null has no content to compare: the matching type is enough.
    default:
      return "";
  }
}

}  // namespace fuzz
