// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Undoing a URL's "%XX" escapes, as Chromium's base/strings/escape.cc does
// it in its two ways: by rules for text that is shown or used as a name
// (UnescapeURLComponent, behind CefURIDecode), and byte for byte for
// content that is read, as data: URLs and file paths are
// (UnescapeBinaryURLComponent).
#ifndef CEFSIM_COMMON_URL_UNESCAPE_H_
#define CEFSIM_COMMON_URL_UNESCAPE_H_

#include <string>

namespace cefsim {
namespace internal {

// Every valid "%XX" becomes its byte, whatever the byte is; a '%' without
// two hex digits after it stays.
std::string UnescapeBinaryUrlComponent(const std::string& text);

// The escapes that |rules| (cef_uri_unescape_rule_t bits) allow. An escaped
// UTF-8 character is undone whole or not at all; an escaped byte that starts
// no valid character is undone alone, as Chromium still does.
std::string UnescapeUrlComponent(const std::string& text, int rules);

}  // namespace internal
}  // namespace cefsim

#endif  // CEFSIM_COMMON_URL_UNESCAPE_H_
