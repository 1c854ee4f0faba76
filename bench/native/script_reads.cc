// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "bench/native/script_reads.h"

#include "message/bounds.h"

namespace bench {

namespace {

int64_t Read(const CefRefPtr<CefV8Value>& value, int depth, int64_t* values) {
  ++*values;
  if (value->IsBool())
    return value->GetBoolValue();
  if (value->IsDouble())
    return static_cast<int64_t>(value->GetDoubleValue());
  if (value->IsInt())
    return value->GetIntValue();
  if (value->IsNull())
    return 0;
  if (value->IsString())
    return static_cast<int64_t>(value->GetStringValue().length());
  if (value->IsUInt())
    return value->GetUIntValue();
  if (!value->IsArray() || depth >= bridge_bounds::kMaxArrayDepth)
    return 0;
  int64_t sum = 1;
  // The length before every element, as the conversion reads it.
  for (int index = 0; index < value->GetArrayLength(); ++index) {
    if (CefRefPtr<CefV8Value> element = value->GetValue(index))
      sum += Read(element, depth + 1, values);
  }
  return sum;
}

}  // namespace

bool ReadingHandler::Execute(const CefString& name,
                             CefRefPtr<CefV8Value> object,
                             const CefV8ValueList& arguments,
                             CefRefPtr<CefV8Value>& retval,
                             CefString& exception) {
  if (arguments.empty())
    return true;
  int64_t sum = static_cast<int64_t>(arguments[0]->GetStringValue().length());
  values_read_ = 0;
  for (size_t i = 1; i < arguments.size(); ++i)
    sum += Read(arguments[i], 0, &values_read_);
  sum_ += sum;
  return true;
}

}  // namespace bench
