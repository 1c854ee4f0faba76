#include "tests/product/support/value_text.h"

#include <cstdio>

namespace testing_support {

namespace {

std::string Quote(const CefString& text) {
  // Non-ASCII as \uXXXX code units, so expectations stay ASCII and exact.
  std::string out = "\"";
  const std::u16string units = text.ToString16();
  for (char16_t unit : units) {
    if (unit >= 0x20 && unit < 0x7f && unit != '"' && unit != '\\') {
      out.push_back(static_cast<char>(unit));
    } else {
      char buffer[8];
      std::snprintf(buffer, sizeof(buffer), "\\u%04x",
                    static_cast<unsigned>(unit));
      out += buffer;
    }
  }
  return out + "\"";
}

std::string DoubleText(double number) {
  char buffer[32];
  std::snprintf(buffer, sizeof(buffer), "%.17g", number);
  return buffer;
}

std::string DictionaryText(CefRefPtr<CefDictionaryValue> dictionary) {
  CefDictionaryValue::KeyList keys;
  dictionary->GetKeys(keys);
  std::string out = "{";
  for (size_t i = 0; i < keys.size(); ++i) {
    if (i)
      out += ", ";
    out += keys[i].ToString() + ": " + ValueText(dictionary->GetValue(keys[i]));
  }
  return out + "}";
}

}  // namespace

std::string ValueText(CefRefPtr<CefValue> value) {
  if (!value)
    return "nullptr";
  switch (value->GetType()) {
    case VTYPE_INVALID:
      return "invalid";
    case VTYPE_NULL:
      return "null";
    case VTYPE_BOOL:
      return value->GetBool() ? "bool:true" : "bool:false";
    case VTYPE_INT:
      return "int:" + std::to_string(value->GetInt());
    case VTYPE_DOUBLE:
      return "dbl:" + DoubleText(value->GetDouble());
    case VTYPE_STRING:
      return "str:" + Quote(value->GetString());
    case VTYPE_BINARY:
      return "bin(" + std::to_string(value->GetBinary()->GetSize()) + ")";
    case VTYPE_DICTIONARY:
      return DictionaryText(value->GetDictionary());
    case VTYPE_LIST:
      return ListText(value->GetList());
  }
  return "?";
}

std::string ListText(CefRefPtr<CefListValue> list) {
  if (!list)
    return "nullptr";
  std::string out = "[";
  for (size_t i = 0; i < list->GetSize(); ++i) {
    if (i)
      out += ", ";
    out += ValueText(list->GetValue(i));
  }
  return out + "]";
}

std::string MessageText(CefRefPtr<CefProcessMessage> message) {
  if (!message)
    return "nullptr";
  return message->GetName().ToString() + ListText(message->GetArgumentList());
}

}  // namespace testing_support
