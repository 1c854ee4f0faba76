// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "v8helpers/process_message.h"

#include "include/base/cef_logging.h"
#include "message/trigger_client_event.h"
#include "v8helpers/value_conversion.h"

namespace V8Helpers {

CefRefPtr<CefProcessMessage> CreateProcessMessage(
    const std::string& name,
    const CefV8ValueList& arguments) {
  DCHECK(!name.empty());
  DCHECK(!arguments.empty() && arguments[0]);
  CefRefPtr<CefProcessMessage> message =
      CefProcessMessage::Create(CefString(name));
  CefRefPtr<CefListValue> list = message->GetArgumentList();

  using trigger_client_event::kArgumentCountIndex;
  using trigger_client_event::kEventNameIndex;
  using trigger_client_event::kFirstArgumentIndex;
  // One budget with the events this one's getters raise, if any, and with
  // the event whose getter raised this one.
  ScopedEventBudget scope;
  EventBudget& budget = scope.budget();
  // Whatever the first argument is, its string value names the event. A name
  // past the budget arrives empty: the entry must stay a string.
  const CefString event_name = arguments[0]->GetStringValue();
  list->SetString(kEventNameIndex, budget.TakeBytes(Utf8Size(event_name))
                                       ? event_name
                                       : CefString());
  const int count = static_cast<int>(arguments.size());
  list->SetInt(kArgumentCountIndex, count - 1);
  for (int i = 1; i < count; ++i)
    StoreAsCefValue(arguments[i], list, kFirstArgumentIndex + i - 1, budget);
  return message;
}

}  // namespace V8Helpers
