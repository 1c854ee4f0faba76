// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Text as a JavaScript string literal that no content can end early.
#ifndef HOSTKIT_SCRIPT_STRING_LITERAL_H_
#define HOSTKIT_SCRIPT_STRING_LITERAL_H_

#include <string>

namespace hostkit {

// A double-quoted literal whose value is exactly |text|, UTF-16 units
// including lone surrogates. The literal is printable ASCII: quotes and
// backslashes are escaped, and every control character, line terminator,
// non-ASCII unit and each of < > & is written as \uXXXX, so it also survives
// a UTF-8 round trip and cannot close an HTML <script> element around it.
std::string ToScriptStringLiteral(const std::u16string& text);

}  // namespace hostkit

#endif  // HOSTKIT_SCRIPT_STRING_LITERAL_H_
