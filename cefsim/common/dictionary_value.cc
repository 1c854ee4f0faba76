// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// CefDictionaryValue: keys are kept in UTF-8 and listed in byte order.
#include "cefsim/common/utf.h"
#include "cefsim/common/values_impl.h"

namespace cefsim {
namespace internal {

CefRefPtr<CefDictionaryValue> DictionaryValueImpl::Copy(
    bool exclude_empty_children) {
  if (!exclude_empty_children)
    return CopyOwned().get();
  std::shared_ptr<DictionaryData> data = Lock();
  if (!data)
    return nullptr;
  return NewOwner(CopyWithoutEmptyDictionaries(*data)).get();
}

bool DictionaryValueImpl::HasKey(const CefString& key) {
  return GetType(key) != VTYPE_INVALID;
}

bool DictionaryValueImpl::GetKeys(KeyList& keys) {
  std::shared_ptr<DictionaryData> data = Lock();
  if (!data)
    return false;
  for (const auto& entry : data->items)
    keys.push_back(FromUtf8(entry.first));
  return true;
}

bool DictionaryValueImpl::Remove(const CefString& key) {
  std::shared_ptr<DictionaryData> data = Writable();
  return data && data->items.erase(ToUtf8(key)) > 0;
}

const Node* DictionaryValueImpl::At(const DictionaryData* data,
                                    const CefString& key) const {
  if (!data)
    return nullptr;
  auto it = data->items.find(ToUtf8(key));
  return it == data->items.end() ? nullptr : &it->second;
}

Node* DictionaryValueImpl::Set(const CefString& key, Node node) {
  std::shared_ptr<DictionaryData> data = Writable();
  if (!data)
    return nullptr;
  // The replaced entry goes now, and with it every reference into it.
  Node& slot = data->items[ToUtf8(key)];
  slot = std::move(node);
  return &slot;
}

}  // namespace internal
}  // namespace cefsim

CefRefPtr<CefDictionaryValue> CefDictionaryValue::Create() {
  return cefsim::internal::DictionaryValueImpl::NewOwner(
             std::make_shared<cefsim::internal::DictionaryData>())
      .get();
}
