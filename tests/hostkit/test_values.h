// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Terse builders for CEF values in tests.
#ifndef TESTS_HOSTKIT_TEST_VALUES_H_
#define TESTS_HOSTKIT_TEST_VALUES_H_

#include <string>
#include <utility>
#include <vector>

#include "include/cef_process_message.h"
#include "include/cef_values.h"

namespace hostkit_test {

using ValueList = std::vector<CefRefPtr<CefValue>>;
using Members = std::vector<std::pair<std::u16string, CefRefPtr<CefValue>>>;

CefRefPtr<CefValue> Null();
CefRefPtr<CefValue> Bool(bool value);
CefRefPtr<CefValue> Int(int value);
CefRefPtr<CefValue> Double(double value);
CefRefPtr<CefValue> String(const std::u16string& value);
CefRefPtr<CefValue> List(const ValueList& elements);
CefRefPtr<CefValue> Dictionary(const Members& members);
CefRefPtr<CefValue> Binary(const std::string& bytes);

CefRefPtr<CefListValue> ListOf(const ValueList& elements);
// |depth| lists, each holding the next; the innermost holds |leaf|.
CefRefPtr<CefValue> Nested(int depth, CefRefPtr<CefValue> leaf);

// A message named |name| whose argument list holds |entries|.
CefRefPtr<CefProcessMessage> Message(const std::string& name,
                                     const ValueList& entries);
// A well-formed "TriggerClientEvent" for |event_name| and |arguments|.
CefRefPtr<CefProcessMessage> ClientEventMessage(
    const std::u16string& event_name,
    const ValueList& arguments);

}  // namespace hostkit_test

#endif  // TESTS_HOSTKIT_TEST_VALUES_H_
