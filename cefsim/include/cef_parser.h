// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// JSON text to CEF values, as CEF 108's parser functions declare it.
#ifndef CEF_INCLUDE_CEF_PARSER_H_
#define CEF_INCLUDE_CEF_PARSER_H_

#include <cstddef>

#include "include/cef_base.h"
#include "include/cef_values.h"

typedef enum {
  JSON_PARSER_RFC = 0,
  JSON_PARSER_ALLOW_TRAILING_COMMAS = 1 << 0,
} cef_json_parser_options_t;

// The value of |json_string| (RFC 8259; any value at the top), or null when
// it does not parse. Integers that fit an int are ints, other numbers
// doubles; containers nest at most 200 deep.
CefRefPtr<CefValue> CefParseJSON(const CefString& json_string,
                                 cef_json_parser_options_t options);

// The same for UTF-8 text of |json_size| bytes; null for invalid UTF-8.
CefRefPtr<CefValue> CefParseJSON(const void* json,
                                 size_t json_size,
                                 cef_json_parser_options_t options);

#endif  // CEF_INCLUDE_CEF_PARSER_H_
