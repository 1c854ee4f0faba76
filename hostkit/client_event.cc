#include "hostkit/client_event.h"

#include <string>

namespace hostkit {

const char kClientEventMessageName[] = "TriggerClientEvent";

namespace {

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
  if (!message || message->GetName() != CefString(kClientEventMessageName))
    return DecodeResult();

  CefRefPtr<CefListValue> list = message->GetArgumentList();
  if (!list)
    return Malformed("no argument list");
  const size_t size = list->GetSize();
  if (size < 2) {
    return Malformed(std::to_string(size) +
                     " entries; needs at least the event name and the count");
  }
  if (list->GetType(0) != VTYPE_STRING) {
    return Malformed(std::string("entry 0 (event name) is ") +
                     TypeName(list->GetType(0)) + ", not string");
  }
  if (list->GetType(1) != VTYPE_INT) {
    return Malformed(std::string("entry 1 (argument count) is ") +
                     TypeName(list->GetType(1)) + ", not int");
  }
  const int count = list->GetInt(1);
  if (count < 0 || static_cast<size_t>(count) != size - 2) {
    return Malformed("argument count " + std::to_string(count) + " but " +
                     std::to_string(size - 2) + " arguments");
  }

  // A copy of its own: the host may keep or change it, and a received
  // message's list is read-only.
  CefRefPtr<CefListValue> arguments = list->Copy();
  if (!arguments || !arguments->Remove(0) || !arguments->Remove(0))
    return Malformed("the arguments cannot be copied");

  DecodeResult result;
  result.status = DecodeStatus::kDecoded;
  result.event.name = list->GetString(0);
  result.event.arguments = arguments;
  return result;
}

}  // namespace hostkit
