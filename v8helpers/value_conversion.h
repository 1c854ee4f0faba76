// Script values to CEF values, the form in which they travel in process
// messages.
#ifndef V8HELPERS_VALUE_CONVERSION_H_
#define V8HELPERS_VALUE_CONVERSION_H_

#include "include/cef_v8.h"
#include "include/cef_values.h"

namespace V8Helpers {

// Arrays nested deeper than this are cut off: the array at the next level is
// stored as null. The same bound as Chromium's own value converter.
constexpr int kMaxArrayDepth = 100;

// Returns a new value: booleans, numbers, null and strings carried over,
// arrays as lists converted element by element. Any other kind gives a value
// on which no setter was called (null once it reaches the browser). An array
// that contains itself, or one nested deeper than kMaxArrayDepth, is stored
// as null where it recurs; an element that cannot be read is stored as null.
CefRefPtr<CefValue> ToCefValue(CefRefPtr<CefV8Value> value);

// Stores what ToCefValue(value) gives at |index| of |list|, without a CefValue
// in between that the list would copy.
void StoreAsCefValue(const CefRefPtr<CefV8Value>& value,
                     const CefRefPtr<CefListValue>& list,
                     size_t index);

}  // namespace V8Helpers

#endif  // V8HELPERS_VALUE_CONVERSION_H_
