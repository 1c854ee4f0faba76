// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The JSON call text that the page event script's uCef.callFunction takes:
// {"method": <event name>, "args": [<arguments>]}.
#ifndef HOSTKIT_JSON_CALL_TEXT_H_
#define HOSTKIT_JSON_CALL_TEXT_H_

#include <cstddef>
#include <string>

#include "include/cef_values.h"

namespace hostkit {

// Lists and dictionaries nested deeper than this inside one argument are
// rejected. Deeper than anything a page can send (the render side cuts
// arrays off at 100 levels), and it stops a list that contains itself.
constexpr int kMaxNestingDepth = 200;

// A text, or why it could not be made.
struct JsonText {
  std::u16string text;  // Empty when |error| is set.
  std::string error;    // Empty on success.

  bool ok() const { return error.empty(); }
};

// JSON for |value|: null, booleans, numbers (non-finite doubles as null,
// finite ones with the shortest digits that read back as the same double),
// strings, lists as arrays and dictionaries as objects. Binary and invalid
// values are errors. Strings are escaped so that the text is valid UTF-16
// whatever they hold: control characters, U+2028, U+2029 and lone surrogates
// become \uXXXX.
JsonText ValueToJson(CefRefPtr<CefValue> value);

// The call text for one event: the entries of |arguments| from |first| on.
// A null |arguments| is an empty list.
JsonText BuildCallText(const CefString& event_name,
                       CefRefPtr<CefListValue> arguments,
                       size_t first = 0);

// The same call text written once, straight into script text: |before|,
// the call text as the characters of ToScriptStringLiteral's literal
// (without its quotes), then |after|.
JsonText BuildCallTextScript(const CefString& event_name,
                             CefRefPtr<CefListValue> arguments,
                             size_t first,
                             const std::u16string& before,
                             const std::u16string& after);

}  // namespace hostkit

#endif  // HOSTKIT_JSON_CALL_TEXT_H_
