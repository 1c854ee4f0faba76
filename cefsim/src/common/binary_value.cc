// CefBinaryValue: an immutable byte buffer.
#include <algorithm>
#include <cstring>

#include "cefsim/src/common/values_impl.h"

namespace cefsim {
namespace internal {

BinaryValueImpl::BinaryValueImpl(std::shared_ptr<BinaryData> data, bool owned)
    : data_(std::move(data)), owned_(owned) {}

bool BinaryValueImpl::IsValid() {
  return data_ != nullptr;
}

bool BinaryValueImpl::IsOwned() {
  return data_ && owned_;
}

bool BinaryValueImpl::IsSame(CefRefPtr<CefBinaryValue> that) {
  auto* other = dynamic_cast<BinaryValueImpl*>(that.get());
  return other && data_ && data_ == other->data_;
}

bool BinaryValueImpl::IsEqual(CefRefPtr<CefBinaryValue> that) {
  auto* other = dynamic_cast<BinaryValueImpl*>(that.get());
  return other && data_ && other->data_ && data_->bytes == other->data_->bytes;
}

CefRefPtr<CefBinaryValue> BinaryValueImpl::Copy() {
  if (!data_)
    return nullptr;
  return new BinaryValueImpl(std::make_shared<BinaryData>(*data_), false);
}

size_t BinaryValueImpl::GetSize() {
  return data_ ? data_->bytes.size() : 0;
}

size_t BinaryValueImpl::GetData(void* buffer,
                                size_t buffer_size,
                                size_t data_offset) {
  if (!data_ || !buffer || data_offset >= data_->bytes.size())
    return 0;
  size_t count = std::min(buffer_size, data_->bytes.size() - data_offset);
  std::memcpy(buffer, data_->bytes.data() + data_offset, count);
  return count;
}

std::shared_ptr<BinaryData> BinaryValueImpl::TakeForContainer() {
  if (!data_)
    return nullptr;
  if (owned_)
    return std::make_shared<BinaryData>(*data_);
  return std::move(data_);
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
  return new cefsim::internal::BinaryValueImpl(std::move(bytes), false);
}
