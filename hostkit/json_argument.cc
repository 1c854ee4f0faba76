// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "hostkit/json_argument.h"

#include <string>

#include "include/cef_parser.h"

namespace hostkit {

namespace {

JsonArgument Refused(size_t index, const std::string& why) {
  JsonArgument result;
  result.error = "args[" + std::to_string(index) + "]: " + why;
  return result;
}

std::string TooLong(const char* at_least, size_t size) {
  return at_least + std::to_string(size) + " bytes of JSON text, more than " +
         std::to_string(kMaxJsonArgumentBytes);
}

}  // namespace

JsonArgument DecodeJsonArgument(const EventArguments& arguments, size_t index) {
  const size_t count = arguments.GetSize();
  if (index >= count) {
    return Refused(index,
                   "no such argument (" + std::to_string(count) + " in all)");
  }
  if (arguments.GetType(index) != VTYPE_STRING)
    return Refused(index, "not a string");

  const CefString text = arguments.GetString(index);
  // Every UTF-16 unit is at least one UTF-8 byte: a text too long in units
  // is refused before it is converted.
  if (text.length() > kMaxJsonArgumentBytes)
    return Refused(index, TooLong("at least ", text.length()));
  const std::string utf8 = text.ToString();
  if (utf8.size() > kMaxJsonArgumentBytes)
    return Refused(index, TooLong("", utf8.size()));

  JsonArgument result;
  result.value = CefParseJSON(utf8.data(), utf8.size(), JSON_PARSER_RFC);
  if (!result.value) {
    return Refused(index,
                   "not JSON text, or nested deeper than CefParseJSON allows");
  }
  return result;
}

}  // namespace hostkit
