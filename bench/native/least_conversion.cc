// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "bench/native/least_conversion.h"

#include <vector>

#include "include/cef_process_message.h"
#include "include/cef_values.h"
#include "message/trigger_client_event.h"

namespace bench {

namespace {

// Converts the arguments of a script call into the list of a process message and sends it to the
// browser process. Execute writes the event name and the argument count, then hands each remaining
// argument to Store. Store sets a scalar directly and calls ConvertArray for an array, which calls
// Store for its elements in turn. Both share path, the stack of arrays now being converted, which
// is how a cycle is found.
void Store(const CefRefPtr<CefV8Value>& value,
           std::vector<CefV8Value*>& path,
           CefListValue* list,
           size_t index);

CefRefPtr<CefListValue> ConvertArray(const CefRefPtr<CefV8Value>& array,
                                     std::vector<CefV8Value*>& path) {
  CefRefPtr<CefListValue> list = CefListValue::Create();
  // These are bare pointers; the caller's reference keeps the array alive until the matching pop.
  path.push_back(array.get());
  for (int index = 0; index < array->GetArrayLength(); ++index) {
    CefRefPtr<CefV8Value> element = array->GetValue(index);
    // An element that cannot be read still takes its slot, so later ones keep their index.
    if (element)
      Store(element, path, list.get(), index);
    else
      list->SetNull(index);
  }
  // Without the pop, the second b in [b, b] would look like a cycle and become null.
  path.pop_back();
  return list;
}

void Store(const CefRefPtr<CefV8Value>& value,
           std::vector<CefV8Value*>& path,
           CefListValue* list,
           size_t index) {
  if (value->IsBool()) {
    list->SetBool(index, value->GetBoolValue());
  } else if (value->IsDouble()) {
    // Tested before IsInt, so a value that answers to both is stored as a double.
    list->SetDouble(index, value->GetDoubleValue());
  } else if (value->IsInt()) {
    list->SetInt(index, value->GetIntValue());
  } else if (value->IsNull()) {
    list->SetNull(index);
  } else if (value->IsString()) {
    list->SetString(index, value->GetStringValue());
  } else if (value->IsUInt()) {
    // A uint32 such as 4294967295 does not fit an int, but a double holds it exactly.
    list->SetDouble(index, value->GetUIntValue());
  } else if (value->IsArray()) {
    // Only enclosing arrays count as a cycle: if a is [1, a], the inner a is found on the path and
    // the result is [1, null].
    for (CefV8Value* outer : path) {
      if (outer->IsSame(value)) {
        list->SetNull(index);
        return;
      }
    }
    list->SetList(index, ConvertArray(value, path));
  } else {
    list->SetNull(index);
  }
}

}  // namespace

bool LeastConversionHandler::Execute(const CefString& name,
                                     CefRefPtr<CefV8Value> object,
                                     const CefV8ValueList& arguments,
                                     CefRefPtr<CefV8Value>& retval,
                                     CefString& exception) {
  if (arguments.empty())
    return true;
  using trigger_client_event::kArgumentCountIndex;
  using trigger_client_event::kEventNameIndex;
  using trigger_client_event::kFirstArgumentIndex;
  using trigger_client_event::kMessageName;
  CefRefPtr<CefProcessMessage> message =
      CefProcessMessage::Create(kMessageName);
  CefListValue* list = message->GetArgumentList().get();
  list->SetString(kEventNameIndex, arguments[0]->GetStringValue());
  // The event name is not counted: ("e", 1, 2) stores 2.
  list->SetInt(kArgumentCountIndex, static_cast<int>(arguments.size()) - 1);
  std::vector<CefV8Value*> path;
  for (size_t i = 1; i < arguments.size(); ++i)
    Store(arguments[i], path, list, kFirstArgumentIndex + i - 1);
  frame_->SendProcessMessage(PID_BROWSER, message);
  return true;
}

}  // namespace bench
