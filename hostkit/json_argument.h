// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// An event argument that the page sent as JSON text, parsed with CEF's
// CefParseJSON: for pages that send
//   uCef.triggerEvent('points', [JSON.stringify(points)])
// because one string is cheaper to carry than many values (the page
// authors' guide gives the figures).
#ifndef HOSTKIT_JSON_ARGUMENT_H_
#define HOSTKIT_JSON_ARGUMENT_H_

#include <cstddef>
#include <string>

#include "hostkit/client_event_decoder.h"
#include "include/cef_values.h"
#include "message/bounds.h"

namespace hostkit {

// Longer texts (in UTF-8 bytes) are refused without being parsed: parsing
// builds values worth several times the text. No sound renderer sends more
// in one event than the bridge's byte bound.
inline constexpr size_t kMaxJsonArgumentBytes = bridge_bounds::kMaxEventBytes;

// The parsed value, or why there is none.
struct JsonArgument {
  CefRefPtr<CefValue> value;  // Null when |error| is set.
  std::string error;          // Empty on success.

  bool ok() const { return error.empty(); }
};

// The value of the JSON text at |index| of an event's |arguments|
// (ClientEvent::arguments). Any JSON value may be at the top. Never throws.
// Refused, with the reason: no such argument, an argument that is not a
// string, a text over kMaxJsonArgumentBytes, and a text that is not JSON
// (RFC 8259, no trailing commas) or nests lists and objects deeper than
// CefParseJSON allows (200 levels, Chromium's JSON reader; the kit's
// kMaxNestingDepth is the same, so DeliverEvent can send any value decoded
// here back to a page).
//
// What JSON changes against the same values sent as they are: integral
// numbers that fit an int arrive as ints (VTYPE_INT), others as doubles;
// objects arrive as dictionaries; JSON.stringify already wrote holes,
// undefined, functions, NaN and the infinities as null.
JsonArgument DecodeJsonArgument(const EventArguments& arguments, size_t index);

}  // namespace hostkit

#endif  // HOSTKIT_JSON_ARGUMENT_H_
