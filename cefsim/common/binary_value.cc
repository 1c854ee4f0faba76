// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// CefBinaryValue: an immutable byte buffer.
#include <algorithm>
#include <cstring>

#include "cefsim/common/values_impl.h"

namespace cefsim {
namespace internal {

size_t BinaryValueImpl::GetSize() {
  std::shared_ptr<BinaryData> data = Lock();
  return data ? data->bytes.size() : 0;
}

size_t BinaryValueImpl::GetData(void* buffer,
                                size_t buffer_size,
                                size_t data_offset) {
  std::shared_ptr<BinaryData> data = Lock();
  if (!data || !buffer || data_offset >= data->bytes.size())
    return 0;
  size_t count = std::min(buffer_size, data->bytes.size() - data_offset);
  std::memcpy(buffer, data->bytes.data() + data_offset, count);
  return count;
}

}  // namespace internal
}  // namespace cefsim

CefRefPtr<CefBinaryValue> CefBinaryValue::Create(const void* data,
                                                 size_t data_size) {
  if (!data || data_size == 0)
    return nullptr;
  auto bytes = std::make_shared<cefsim::internal::BinaryData>();
  const auto* first = static_cast<const unsigned char*>(data);
  bytes->bytes.assign(first, first + data_size);
  return cefsim::internal::BinaryValueImpl::NewOwner(std::move(bytes)).get();
}
