// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The page event script, registered in every render process as the extension
// "cefExtension". Built from page_event_script.js.
#ifndef SCRIPT_EXTENSION_CODE_H_
#define SCRIPT_EXTENSION_CODE_H_

// ASCII text as UTF-16 code units, LF line ends, a leading line feed, ending
// in a zero unit.
extern const char16_t kExtensionCode[];

#endif  // SCRIPT_EXTENSION_CODE_H_
