// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// CEF values on the channel: every type kept exactly (doubles bit for bit,
// strings as their UTF-16 units, binaries byte for byte, nesting as is).
#ifndef CEFSIM_CHANNEL_VALUES_H_
#define CEFSIM_CHANNEL_VALUES_H_

#include <string>

#include "cefsim/channel/wire.h"
#include "include/cef_values.h"

namespace cefsim {
namespace channel {

// An entry count, then each entry as a type byte and its content. False, with
// |error| set, for an entry of no type or nesting deeper than
// kMaxValueDepth; a payload that grows too big shows in the writer.
bool WriteList(WireWriter& writer,
               CefRefPtr<CefListValue> list,
               std::string* error);

// Appends the entries that WriteList wrote to |list|. False, with |error|
// set, when they run past the payload or hold what WriteList never writes.
bool ReadListInto(WireReader& reader,
                  CefRefPtr<CefListValue> list,
                  std::string* error);

}  // namespace channel
}  // namespace cefsim

#endif  // CEFSIM_CHANNEL_VALUES_H_
