// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// JSON text to CEF values and URL text unescaped, as CEF 108's parser
// functions declare them.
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

// |text| with its "%XX" escapes undone as |unescape_rule| allows. Escapes
// that would spoof a URL (control characters, invisible and bidi ones) stay
// as they are whatever the rule. With |convert_to_utf8| a result that is no
// UTF-8 gives |text| back; without it, its invalid bytes become U+FFFD.
CefString CefURIDecode(const CefString& text,
                       bool convert_to_utf8,
                       cef_uri_unescape_rule_t unescape_rule);

#endif  // CEF_INCLUDE_CEF_PARSER_H_
