// Compact, typed text form of CEF values, so tests compare whole trees at
// once: null, bool:true, int:2, dbl:1.5, str:"hi", [a, b], {k: v}, bin(3).
#ifndef TESTS_PRODUCT_SUPPORT_VALUE_TEXT_H_
#define TESTS_PRODUCT_SUPPORT_VALUE_TEXT_H_

#include <string>

#include "include/cef_process_message.h"
#include "include/cef_values.h"

namespace testing_support {

std::string ValueText(CefRefPtr<CefValue> value);
std::string ListText(CefRefPtr<CefListValue> list);
// The message's name, then its argument list: TriggerClientEvent[...].
std::string MessageText(CefRefPtr<CefProcessMessage> message);

}  // namespace testing_support

#endif  // TESTS_PRODUCT_SUPPORT_VALUE_TEXT_H_
