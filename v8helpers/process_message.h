// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Builds the process message that carries a page event to the browser.
#ifndef V8HELPERS_PROCESS_MESSAGE_H_
#define V8HELPERS_PROCESS_MESSAGE_H_

#include <string>

#include "include/cef_process_message.h"
#include "include/cef_v8.h"

namespace V8Helpers {

// A new message named |name| (UTF-8) whose argument list is laid out as
// message/trigger_client_event.h says, for n script arguments: the string
// value of arguments[0] (the event name), n - 1 (the number of event
// arguments), then what ToCefValue(arguments[i]) gives, for i = 1 .. n - 1.
// The name and all arguments draw on the budget of the events in progress
// (ScopedEventBudget), also shared with the events that converting them
// raises: once an array's elements or a string's bytes would pass it, that
// array or string is stored as null and the rest as usual; a name past it is
// stored as the empty string.
// |name| and |arguments| are not empty.
CefRefPtr<CefProcessMessage> CreateProcessMessage(
    const std::string& name,
    const CefV8ValueList& arguments);

}  // namespace V8Helpers

#endif  // V8HELPERS_PROCESS_MESSAGE_H_
