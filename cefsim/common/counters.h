// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Counters that tests read to check the product's reference counting and its
// string conversions.
#ifndef CEFSIM_COMMON_COUNTERS_H_
#define CEFSIM_COMMON_COUNTERS_H_

namespace cefsim {

// Stand-in objects alive now: values, lists, dictionaries, binaries,
// messages, command lines, script values, contexts, exceptions, stack traces,
// frames and browsers.
int LiveObjectCount();

// Calls of cef_string_utf8_to_utf16 and cef_string_utf16_to_utf8. The
// stand-in's own conversions do not count.
struct StringConversionCounts {
  int utf8_to_utf16 = 0;
  int utf16_to_utf8 = 0;
};

StringConversionCounts GetStringConversionCounts();
void ResetStringConversionCounts();

// The C API wrappers alive now: two for every script value the application
// holds, as libcef_dll makes them (cefsim/engine/wrapper_layer.h).
int LiveWrapperCount();

}  // namespace cefsim

#endif  // CEFSIM_COMMON_COUNTERS_H_
