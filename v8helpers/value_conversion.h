// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Script values to CEF values, the form in which they travel in process
// messages.
#ifndef V8HELPERS_VALUE_CONVERSION_H_
#define V8HELPERS_VALUE_CONVERSION_H_

#include "include/cef_v8.h"
#include "include/cef_values.h"
#include "v8helpers/event_budget.h"

namespace V8Helpers {

// Returns a new value: booleans, finite numbers, null and strings carried
// over, arrays as lists converted element by element. Any other kind gives a
// value on which no setter was called (null once it reaches the browser).
// Stored as null instead: NaN and the infinities (CEF values have no room for
// them), an array that contains itself or is nested deeper than
// bridge_bounds::kMaxArrayDepth, one whose length is 2^31 or more, one whose
// elements would take more than the budget has left (and so any array around
// it with elements after it), and a string whose UTF-8 bytes would. An
// element that cannot be read is stored as null. Draws on the budget of the
// events in progress (ScopedEventBudget).
CefRefPtr<CefValue> ToCefValue(CefRefPtr<CefV8Value> value);

// Stores what ToCefValue(value) gives at |index| of |list|, without a
// CefValue in between that the list would copy, drawing on |budget|.
void StoreAsCefValue(const CefRefPtr<CefV8Value>& value,
                     const CefRefPtr<CefListValue>& list,
                     size_t index,
                     EventBudget& budget);

}  // namespace V8Helpers

#endif  // V8HELPERS_VALUE_CONVERSION_H_
