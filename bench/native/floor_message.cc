#include "bench/native/floor_message.h"

#include "include/cef_values.h"

namespace bench {

namespace {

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
      list->SetList(index, BuildList(datum.items));
      return;
  }
}

}  // namespace

CefRefPtr<CefProcessMessage> BuildFloorMessage(
    const std::string& event_name,
    const std::vector<Datum>& arguments) {
  CefRefPtr<CefProcessMessage> message =
      CefProcessMessage::Create(CefString("TriggerClientEvent"));
  CefRefPtr<CefListValue> list = message->GetArgumentList();
  list->SetString(0, CefString(event_name));
  list->SetInt(1, static_cast<int>(arguments.size()));
  for (size_t i = 0; i < arguments.size(); ++i)
    Store(arguments[i], list, i + 2);
  return message;
}

}  // namespace bench
