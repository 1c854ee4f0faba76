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

// The most array elements (holes included, at every depth) that the
// arguments of one message take. Chromium's IPC gives every element of a
// list at least a 16-byte slot, so 2^20 elements are at least 16 MiB on the
// wire: the size at which the stand-in's channel refuses a message, and well
// inside what Chromium's IPC accepts. It also bounds the work of one event
// (each element is a script read), which would otherwise follow an array's
// length: a sparse array of length 2^31 - 1 holds no more than one element.
constexpr int kMaxMessageElements = 1 << 20;

// What is left of kMaxMessageElements while one message is built.
struct ElementBudget {
  int remaining = kMaxMessageElements;
};

// Returns a new value: booleans, finite numbers, null and strings carried
// over, arrays as lists converted element by element. Any other kind gives a
// value on which no setter was called (null once it reaches the browser).
// Stored as null instead: NaN and the infinities (CEF values have no room for
// them), an array that contains itself or is nested deeper than
// kMaxArrayDepth, one whose length is 2^31 or more, and one whose elements
// would take more than the budget has left (and so any array around it with
// elements after it). An element that cannot be read is stored as null.
CefRefPtr<CefValue> ToCefValue(CefRefPtr<CefV8Value> value);

// Stores what ToCefValue(value) gives at |index| of |list|, without a
// CefValue in between that the list would copy, drawing on |budget|: the
// arguments of one message share one.
void StoreAsCefValue(const CefRefPtr<CefV8Value>& value,
                     const CefRefPtr<CefListValue>& list,
                     size_t index,
                     ElementBudget& budget);

}  // namespace V8Helpers

#endif  // V8HELPERS_VALUE_CONVERSION_H_
