/*
 * Decodes a CEF process message into an event name and a separate list of its arguments. The
 * message name is tested first, then the list's size, the types of its two leading entries and the
 * count, each step relying on the ones before. Only a message that passes them all has its list
 * copied and the leading entries stripped.
 */
#include "hostkit/client_event.h"

#include <string>

namespace hostkit {

namespace {

using trigger_client_event::kArgumentCountIndex;
using trigger_client_event::kEventNameIndex;
using trigger_client_event::kFirstArgumentIndex;

// The switch has no default label, so a compiler that checks enum switches can point out a missing
// type. The final return covers values outside the enumerators.
const char* TypeName(CefValueType type) {
  switch (type) {
    case VTYPE_INVALID:
      return "invalid";
    case VTYPE_NULL:
      return "null";
    case VTYPE_BOOL:
      return "bool";
    case VTYPE_INT:
      return "int";
    case VTYPE_DOUBLE:
      return "double";
    case VTYPE_STRING:
      return "string";
    case VTYPE_BINARY:
      return "binary";
    case VTYPE_DICTIONARY:
      return "dictionary";
    case VTYPE_LIST:
      return "list";
  }
  return "unknown";
}

DecodeResult Malformed(std::string error) {
  DecodeResult result;
  result.status = DecodeStatus::kMalformed;
  result.error = std::string(kClientEventMessageName) + ": " + error;
  return result;
}

}  // namespace

DecodeResult DecodeClientEvent(CefRefPtr<CefProcessMessage> message) {
  // A null message gets the same default result as one with another name: kNotClientEvent, with no
  // error text.
  if (!message || message->GetName() != CefString(kClientEventMessageName))
    return DecodeResult();

  CefRefPtr<CefListValue> list = message->GetArgumentList();
  if (!list)
    return Malformed("no argument list");
  const size_t size = list->GetSize();
  // This must come before the subtraction below, where a size of 1 would wrap round to a huge
  // size_t.
  if (size < kFirstArgumentIndex) {
    return Malformed(std::to_string(size) +
                     " entries; needs at least the event name and the count");
  }
  const CefValueType name_type = list->GetType(kEventNameIndex);
  if (name_type != VTYPE_STRING) {
    return Malformed("entry " + std::to_string(kEventNameIndex) +
                     " (event name) is " + TypeName(name_type) +
                     ", not string");
  }
  const CefValueType count_type = list->GetType(kArgumentCountIndex);
  if (count_type != VTYPE_INT) {
    return Malformed("entry " + std::to_string(kArgumentCountIndex) +
                     " (argument count) is " + TypeName(count_type) +
                     ", not int");
  }
  const int count = list->GetInt(kArgumentCountIndex);
  const size_t arguments_size = size - kFirstArgumentIndex;
  // With 4 entries, 4 - 2 leaves 2 arguments, so a count of 3 or -1 is malformed. The sign is
  // tested before the cast, which would make -1 a huge value.
  if (count < 0 || static_cast<size_t>(count) != arguments_size) {
    return Malformed("argument count " + std::to_string(count) + " but " +
                     std::to_string(arguments_size) + " arguments");
  }

  // A copy of its own: the host may keep or change it, and a received
  // message's list is read-only.
  CefRefPtr<CefListValue> arguments = list->Copy();
  if (!arguments)
    return Malformed("the arguments cannot be copied");
  // Entry 0 is removed each time because the rest move down: [name, 2, "a", "b"] becomes [2, "a",
  // "b"], then ["a", "b"].
  for (size_t i = 0; i < kFirstArgumentIndex; ++i) {
    if (!arguments->Remove(0))
      return Malformed("the arguments cannot be copied");
  }

  DecodeResult result;
  result.status = DecodeStatus::kDecoded;
  // Read from the original list, as the copy has lost its name entry by now.
  result.event.name = list->GetString(kEventNameIndex);
  result.event.arguments = arguments;
  return result;
}

}  // namespace hostkit
