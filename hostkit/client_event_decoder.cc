// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "hostkit/client_event_decoder.h"

#include <string>
#include <utility>

namespace hostkit {

namespace {

using trigger_client_event::kArgumentCountIndex;
using trigger_client_event::kEventNameIndex;
using trigger_client_event::kFirstArgumentIndex;

// Used only for error text, to say which type was found where a string or an int was needed.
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

// Puts the message name before the reason, so the text makes sense on its own in a log. The event
// in the result stays empty.
DecodeResult Malformed(std::string error) {
  DecodeResult result;
  result.status = DecodeStatus::kMalformed;
  result.error = std::string(trigger_client_event::kMessageName) + ": " + error;
  return result;
}

}  // namespace

// Checks run from the outside in: message name, list, size, entry types, then count. The first
// that fails decides the result, so an error describes one problem even if there are several.
DecodeResult DecodeClientEvent(CefRefPtr<CefProcessMessage> message) {
  if (!message ||
      message->GetName() != CefString(trigger_client_event::kMessageName))
    return DecodeResult();

  CefRefPtr<CefListValue> list = message->GetArgumentList();
  if (!list)
    return Malformed("no argument list");
  const size_t size = list->GetSize();
  // The two leading entries must exist before their types are read and before the size is reduced
  // below.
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
  // The type must be exactly int: a count stored as a double is malformed even when it is a whole
  // number.
  if (count_type != VTYPE_INT) {
    return Malformed("entry " + std::to_string(kArgumentCountIndex) +
                     " (argument count) is " + TypeName(count_type) +
                     ", not int");
  }
  const int count = list->GetInt(kArgumentCountIndex);
  const size_t arguments_size = size - kFirstArgumentIndex;
  // The count must match what the list really holds. A list of 5 entries has 5 - 2 = 3 arguments,
  // so only a count of 3 passes, and 2 entries with a count of 0 is a valid event without
  // arguments.
  if (count < 0 || static_cast<size_t>(count) != arguments_size) {
    return Malformed("argument count " + std::to_string(count) + " but " +
                     std::to_string(arguments_size) + " arguments");
  }

  // The result shares the message's list, so its arguments can be read only while the message is
  // valid. Use Copy() for anything kept longer.
  DecodeResult result;
  result.status = DecodeStatus::kDecoded;
  result.event.name = list->GetString(kEventNameIndex);
  // In place: the list the message holds is the one the handlers read.
  result.event.arguments = EventArguments(list, kFirstArgumentIndex);
  return result;
}

// |first| is not checked against the list here; GetSize() deals with one past the end.
EventArguments::EventArguments(CefRefPtr<CefListValue> list, size_t first)
    : list_(std::move(list)), first_(first) {}

// Worked out on each call, not stored. A null list, as in a default-constructed object, counts as
// empty. The comparison keeps the subtraction from wrapping: 5 entries with first_ at 2 give 3,
// and 1 entry gives 0.
size_t EventArguments::GetSize() const {
  const size_t size = list_ ? list_->GetSize() : 0;
  return size > first_ ? size - first_ : 0;
}

// The bounds test here and in the getters below also guards the pointer: with a null list
// GetSize() is 0, so no index passes and list_ is not touched.
CefValueType EventArguments::GetType(size_t index) const {
  return index < GetSize() ? list_->GetType(first_ + index) : VTYPE_INVALID;
}

CefRefPtr<CefValue> EventArguments::GetValue(size_t index) const {
  return index < GetSize() ? list_->GetValue(first_ + index) : nullptr;
}

bool EventArguments::GetBool(size_t index) const {
  return index < GetSize() && list_->GetBool(first_ + index);
}

// Past the end this gives 0, which a real argument can also be. GetType() tells them apart, as it
// returns VTYPE_INVALID there.
int EventArguments::GetInt(size_t index) const {
  return index < GetSize() ? list_->GetInt(first_ + index) : 0;
}

double EventArguments::GetDouble(size_t index) const {
  return index < GetSize() ? list_->GetDouble(first_ + index) : 0;
}

CefString EventArguments::GetString(size_t index) const {
  return index < GetSize() ? list_->GetString(first_ + index) : CefString();
}

CefRefPtr<CefBinaryValue> EventArguments::GetBinary(size_t index) const {
  return index < GetSize() ? list_->GetBinary(first_ + index) : nullptr;
}

CefRefPtr<CefDictionaryValue> EventArguments::GetDictionary(
    size_t index) const {
  return index < GetSize() ? list_->GetDictionary(first_ + index) : nullptr;
}

CefRefPtr<CefListValue> EventArguments::GetList(size_t index) const {
  return index < GetSize() ? list_->GetList(first_ + index) : nullptr;
}

// A null or empty source gives a new empty list, not null. The new list starts at index 0, so
// source entry first_ + i lands at i.
CefRefPtr<CefListValue> EventArguments::Copy() const {
  CefRefPtr<CefListValue> copy = CefListValue::Create();
  const size_t size = GetSize();
  copy->SetSize(size);
  for (size_t i = 0; i < size; ++i)
    copy->SetValue(i, list_->GetValue(first_ + i));
  return copy;
}

}  // namespace hostkit
