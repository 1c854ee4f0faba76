#include "tests/product/support/value_text.h"

#include "demo/value_text.h"

namespace testing_support {

std::string ValueText(CefRefPtr<CefValue> value) {
  return demo::DescribeValue(value);
}

std::string MessageText(CefRefPtr<CefProcessMessage> message) {
  if (!message)
    return "no message";
  CefRefPtr<CefListValue> arguments = message->GetArgumentList();
  std::string text = message->GetName().ToString() + " [";
  for (size_t i = 0; i < arguments->GetSize(); ++i) {
    text += (i ? ", " : "") + demo::DescribeValue(arguments->GetValue(i));
  }
  return text + "]";
}

}  // namespace testing_support
