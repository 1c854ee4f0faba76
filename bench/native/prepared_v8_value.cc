// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "bench/native/prepared_v8_value.h"

namespace bench {

CefRefPtr<CefV8Value> PreparedV8Value::FromDatum(const Datum& datum) {
  CefRefPtr<PreparedV8Value> value(new PreparedV8Value());
  value->kind_ = datum.kind;
  value->flag_ = datum.flag;
  value->number_ = datum.number;
  value->text_ = CefString(datum.text);
  value->elements_.reserve(datum.items.size());
  for (const Datum& item : datum.items)
    value->elements_.push_back(FromDatum(item));
  return value;
}

CefRefPtr<CefV8Value> PreparedV8Value::SharedDag(int doublings) {
  CefRefPtr<CefV8Value> array = FromDatum(Datum::List({Datum::Number(1)}));
  for (int i = 0; i < doublings; ++i) {
    CefRefPtr<PreparedV8Value> pair(new PreparedV8Value());
    pair->kind_ = Datum::Kind::kList;
    pair->elements_ = {array, array};
    array = pair;
  }
  return array;
}

}  // namespace bench
