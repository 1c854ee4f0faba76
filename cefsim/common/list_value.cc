// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// CefListValue: setting past the end pads with nulls.
#include "cefsim/common/values_impl.h"

namespace cefsim {
namespace internal {

CefRefPtr<ListValueImpl> NewList() {
  return ListValueImpl::NewOwner(std::make_shared<ListData>());
}

bool ListValueImpl::SetSize(size_t size) {
  std::shared_ptr<ListData> data = Writable();
  if (!data)
    return false;
  data->items.resize(size);
  return true;
}

bool ListValueImpl::Remove(size_t index) {
  std::shared_ptr<ListData> data = Writable();
  if (!data || index >= data->items.size())
    return false;
  data->items.erase(data->items.begin() + index);
  return true;
}

std::shared_ptr<ListData> ListValueImpl::TakeData() {
  return holder_.is_reference() ? nullptr : holder_.TakeOwned();
}

const Node* ListValueImpl::At(const ListData* data, size_t index) const {
  if (!data || index >= data->items.size())
    return nullptr;
  return &data->items[index];
}

Node* ListValueImpl::Set(size_t index, Node node) {
  std::shared_ptr<ListData> data = Writable();
  if (!data)
    return nullptr;
  if (index >= data->items.size())
    data->items.resize(index + 1);
  // The replaced entry goes now, and with it every reference into it.
  data->items[index] = std::move(node);
  return &data->items[index];
}

}  // namespace internal
}  // namespace cefsim

CefRefPtr<CefListValue> CefListValue::Create() {
  return cefsim::internal::NewList().get();
}
