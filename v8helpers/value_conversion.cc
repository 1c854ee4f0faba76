#include "v8helpers/value_conversion.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace V8Helpers {

namespace {

// The arrays being converted, outermost first: what a nested array is checked
// against for cycles, and whose size is the current depth.
typedef std::vector<CefRefPtr<CefV8Value>> ArrayPath;

CefRefPtr<CefValue> Convert(CefRefPtr<CefV8Value> value, ArrayPath& path);

bool IsOnPath(const CefRefPtr<CefV8Value>& array, const ArrayPath& path) {
  for (const CefRefPtr<CefV8Value>& outer : path) {
    if (outer->IsSame(array))
      return true;
  }
  return false;
}

CefRefPtr<CefListValue> ConvertArray(CefRefPtr<CefV8Value> array,
                                     ArrayPath& path) {
  CefRefPtr<CefListValue> list = CefListValue::Create();
  path.push_back(array);
  // The length is read again before every element: getters may change it.
  for (int index = 0; index < array->GetArrayLength(); ++index) {
    CefRefPtr<CefV8Value> element = array->GetValue(index);
    if (element)
      list->SetValue(index, Convert(element, path));
    else
      list->SetNull(index);  // The read threw.
  }
  path.pop_back();
  return list;
}

void StoreArray(CefRefPtr<CefV8Value> array,
                ArrayPath& path,
                CefRefPtr<CefValue> result) {
  if (path.size() >= static_cast<size_t>(kMaxArrayDepth) ||
      IsOnPath(array, path)) {
    result->SetNull();
    return;
  }
  result->SetList(ConvertArray(array, path));
}

void StoreUInt(uint32 number, CefRefPtr<CefValue> result) {
  // Above the int range the number is kept exactly as a double instead of
  // wrapping to a negative int.
  if (number <= static_cast<uint32>(std::numeric_limits<int32_t>::max()))
    result->SetInt(static_cast<int>(number));
  else
    result->SetDouble(static_cast<double>(number));
}

CefRefPtr<CefValue> Convert(CefRefPtr<CefV8Value> value, ArrayPath& path) {
  CefRefPtr<CefValue> result = CefValue::Create();
  // Order matters: CEF answers IsDouble for every number, IsInt and IsUInt
  // for both integer kinds.
  if (value->IsBool()) {
    result->SetBool(value->GetBoolValue());
  } else if (value->IsDouble()) {
    result->SetDouble(value->GetDoubleValue());
  } else if (value->IsInt()) {
    result->SetInt(value->GetIntValue());
  } else if (value->IsNull()) {
    result->SetNull();
  } else if (value->IsString()) {
    const std::string utf8 = value->GetStringValue().ToString();
    result->SetString(CefString(utf8));
  } else if (value->IsUInt()) {
    StoreUInt(value->GetUIntValue(), result);
  } else if (value->IsArray()) {
    StoreArray(value, path, result);
  }
  return result;
}

}  // namespace

CefRefPtr<CefValue> ToCefValue(CefRefPtr<CefV8Value> value) {
  ArrayPath path;
  return Convert(value, path);
}

}  // namespace V8Helpers
