#include "v8helpers/process_message.h"

#include "include/base/cef_logging.h"
#include "message/trigger_client_event.h"
#include "v8helpers/value_conversion.h"

namespace V8Helpers {

CefRefPtr<CefProcessMessage> CreateProcessMessage(
    const std::string& name,
    const CefV8ValueList& arguments) {
  DCHECK(!name.empty());
  DCHECK(!arguments.empty());
  CefRefPtr<CefProcessMessage> message =
      CefProcessMessage::Create(CefString(name));
  CefRefPtr<CefListValue> list = message->GetArgumentList();

  using trigger_client_event::kArgumentCountIndex;
  using trigger_client_event::kEventNameIndex;
  using trigger_client_event::kFirstArgumentIndex;
  // Whatever the first argument is, its string value names the event.
  list->SetString(kEventNameIndex, arguments[0]->GetStringValue());
  const int count = static_cast<int>(arguments.size());
  list->SetInt(kArgumentCountIndex, count - 1);
  ElementBudget budget;
  for (int i = 1; i < count; ++i)
    StoreAsCefValue(arguments[i], list, kFirstArgumentIndex + i - 1, budget);
  return message;
}

}  // namespace V8Helpers
