// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "bench/native/floor_message.h"

#include "include/cef_values.h"
#include "message/trigger_client_event.h"

namespace bench {

namespace {

// Turns a tree of plain C++ data into a process message without touching a script value. The
// message gets the event name and argument count first, then each argument in order. Store and
// BuildList call each other for nested lists, hence this forward declaration, and the recursion
// goes as deep as the data is nested.
void Store(const Datum& datum, CefRefPtr<CefListValue> list, size_t index);

CefRefPtr<CefListValue> BuildList(const std::vector<Datum>& items) {
  CefRefPtr<CefListValue> list = CefListValue::Create();
  for (size_t i = 0; i < items.size(); ++i)
    Store(items[i], list, i);
  return list;
}

void Store(const Datum& datum, CefRefPtr<CefListValue> list, size_t index) {
  switch (datum.kind) {
    case Datum::Kind::kNull:
      list->SetNull(index);
      return;
    case Datum::Kind::kBool:
      list->SetBool(index, datum.flag);
      return;
    case Datum::Kind::kNumber:
      list->SetDouble(index, datum.number);
      return;
    case Datum::Kind::kString:
      list->SetString(index, CefString(datum.text));
      return;
    case Datum::Kind::kList:
      // The inner list is filled completely before it is attached to its parent.
      list->SetList(index, BuildList(datum.items));
      return;
  }
}

}  // namespace

CefRefPtr<CefProcessMessage> BuildFloorMessage(
    const std::string& event_name,
    const std::vector<Datum>& arguments) {
  using trigger_client_event::kArgumentCountIndex;
  using trigger_client_event::kEventNameIndex;
  using trigger_client_event::kFirstArgumentIndex;
  CefRefPtr<CefProcessMessage> message =
      CefProcessMessage::Create(trigger_client_event::kMessageName);
  CefRefPtr<CefListValue> list = message->GetArgumentList();
  list->SetString(kEventNameIndex, CefString(event_name));
  // Counts top-level arguments only: a number and a list of five items make 2.
  list->SetInt(kArgumentCountIndex, static_cast<int>(arguments.size()));
  // Arguments are shifted past the header slots, so argument 0 lands at kFirstArgumentIndex.
  for (size_t i = 0; i < arguments.size(); ++i)
    Store(arguments[i], list, kFirstArgumentIndex + i);
  return message;
}

}  // namespace bench
