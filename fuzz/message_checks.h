// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Checks of a "TriggerClientEvent" message that hold for any page input.
#ifndef FUZZ_MESSAGE_CHECKS_H_
#define FUZZ_MESSAGE_CHECKS_H_

#include <string>

#include "fuzz/conversion_model.h"
#include "include/cef_process_message.h"
#include "include/cef_values.h"

namespace fuzz {

// Empty when the message is a well-formed event: its name, the event name
// (any string when |event_name| is null), the count, and |argument_count|
// arguments made only of the types the conversion produces, finite numbers,
// well-formed strings, nesting within the limit and no more list elements
// in all than the conversion's bound.
std::string MessageProblem(const CefRefPtr<CefProcessMessage>& message,
                           const std::u16string* event_name,
                           size_t argument_count);

// Empty when entry |index| of |list| is |expected|.
std::string ValueProblem(const CefRefPtr<CefListValue>& list,
                         size_t index,
                         const ExpectedValue& expected);

}  // namespace fuzz

#endif  // FUZZ_MESSAGE_CHECKS_H_
