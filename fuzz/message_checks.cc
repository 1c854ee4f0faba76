#include "fuzz/message_checks.h"

#include <cmath>
#include <cstring>

#include "fuzz/model_bounds.h"

namespace fuzz {

namespace {

constexpr int kDepthLimit = model_bounds::kMaxArrayDepth;
constexpr size_t kElementBound = model_bounds::kMaxEventElements;

std::string Units(const std::u16string& text) {
  std::string out;
  for (char16_t unit : text)
    out += std::to_string(static_cast<unsigned>(unit)) + " ";
  return out;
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
      if (WellFormed(text) != text)
        return "a lone surrogate travels" + where + ": " + Units(text);
      return "";
    }
    case VTYPE_LIST: {
      if (depth >= kDepthLimit)
        return "lists nested past the depth limit";
      CefRefPtr<CefListValue> inner = list->GetList(index);
      *elements += inner->GetSize();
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
  if (list->GetSize() != argument_count + 2) {
    return "argument list of " + std::to_string(list->GetSize()) +
           " entries for " + std::to_string(argument_count) + " arguments";
  }
  if (list->GetType(0) != VTYPE_STRING)
    return "entry 0 is no string";
  if (event_name && list->GetString(0).ToString16() != *event_name) {
    return "event name " + Units(list->GetString(0).ToString16()) +
           "instead of " + Units(*event_name);
  }
  if (list->GetType(1) != VTYPE_INT ||
      list->GetInt(1) != static_cast<int>(argument_count)) {
    return "wrong argument count in entry 1";
  }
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
    case VTYPE_STRING:
      return list->GetString(index).ToString16() == expected.text
                 ? ""
                 : "another string: " +
                       Units(list->GetString(index).ToString16());
    case VTYPE_LIST: {
      CefRefPtr<CefListValue> inner = list->GetList(index);
      if (inner->GetSize() != expected.items.size()) {
        return "a list of " + std::to_string(inner->GetSize()) +
               " instead of " + std::to_string(expected.items.size());
      }
      for (size_t i = 0; i < expected.items.size(); ++i) {
        std::string problem = ValueProblem(inner, i, expected.items[i]);
        if (!problem.empty())
          return "[" + std::to_string(i) + "] " + problem;
      }
      return "";
    }
    default:
      return "";
  }
}

}  // namespace fuzz
