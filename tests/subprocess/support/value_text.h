// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// CEF values as text, so tests compare whole trees at once, in the one
// notation of hostkit/value_text.h: null, bool true, int 2, double 1.5,
// string "hi", list [a, b], dictionary {"k": v}.
#ifndef TESTS_SUBPROCESS_SUPPORT_VALUE_TEXT_H_
#define TESTS_SUBPROCESS_SUPPORT_VALUE_TEXT_H_

#include <string>

#include "include/cef_process_message.h"
#include "include/cef_values.h"

namespace testing_support {

std::string ValueText(CefRefPtr<CefValue> value);
// The message's name, then its argument list: TriggerClientEvent [...].
std::string MessageText(CefRefPtr<CefProcessMessage> message);

}  // namespace testing_support

#endif  // TESTS_SUBPROCESS_SUPPORT_VALUE_TEXT_H_
