// CefBinaryValue: an immutable byte buffer.
#include <algorithm>
#include <cstring>

#include "cefsim/src/common/values_impl.h"

namespace cefsim {
namespace internal {

BinaryValueImpl::BinaryValueImpl(DataHolder<BinaryData> holder)
    : holder_(std::move(holder)) {}

bool BinaryValueImpl::IsValid() {
  return Lock() != nullptr;
}

bool BinaryValueImpl::IsOwned() {
  return holder_.is_reference();
}

// True for the same object or for two valid values over one buffer; equal bytes in separate
// buffers are not enough. A null |that| gives false.
bool BinaryValueImpl::IsSame(CefRefPtr<CefBinaryValue> that) {
  if (that.get() == this)
    return true;
  auto* other = dynamic_cast<BinaryValueImpl*>(that.get());
  std::shared_ptr<BinaryData> data = Lock();
  return other && data && data == other->Lock();
}

// Compares bytes, so separate buffers can be equal. An invalid value equals only itself.
bool BinaryValueImpl::IsEqual(CefRefPtr<CefBinaryValue> that) {
  if (that.get() == this)
    return true;
  auto* other = dynamic_cast<BinaryValueImpl*>(that.get());
  if (!other)
    return false;
  std::shared_ptr<BinaryData> data = Lock();
  std::shared_ptr<BinaryData> other_data = other->Lock();
  return data && other_data && data->bytes == other_data->bytes;
}

// The result owns a fresh buffer even when this value is a reference; null once the data is gone.
CefRefPtr<CefBinaryValue> BinaryValueImpl::Copy() {
  std::shared_ptr<BinaryData> data = Lock();
  if (!data)
    return nullptr;
  return new BinaryValueImpl(
      DataHolder<BinaryData>::Owner(std::make_shared<BinaryData>(*data)));
}

size_t BinaryValueImpl::GetSize() {
  std::shared_ptr<BinaryData> data = Lock();
  return data ? data->bytes.size() : 0;
}

size_t BinaryValueImpl::GetData(void* buffer,
                                size_t buffer_size,
                                size_t data_offset) {
  std::shared_ptr<BinaryData> data = Lock();
  // Checking the offset first keeps the subtraction below from wrapping. With 10 bytes, offset 8
  // and a 16-byte buffer, 2 bytes are copied.
  if (!data || !buffer || data_offset >= data->bytes.size())
    return 0;
  size_t count = std::min(buffer_size, data->bytes.size() - data_offset);
  std::memcpy(buffer, data->bytes.data() + data_offset, count);
  return count;
}

bool BinaryValueImpl::TakeForContainer(Node* node) {
  std::shared_ptr<BinaryData> data = Lock();
  if (!data)
    return false;
  // A reference does not own its bytes, so the container gets a copy; an owner hands over its own
  // buffer uncopied.
  if (holder_.is_reference()) {
    *node = BinaryNode(std::make_shared<BinaryData>(*data));
  } else {
    *node = BinaryNode(std::move(data));
    // Comes after |node| holds the buffer, so the bytes stay alive when the holder lets go.
    holder_.TakeOwned();
  }
  return true;
}

}  // namespace internal
}  // namespace cefsim

CefRefPtr<CefBinaryValue> CefBinaryValue::Create(const void* data,
                                                 size_t data_size) {
  // Empty input gives null, not an empty value. Otherwise the bytes are copied, so the caller may
  // free |data| afterwards.
  if (!data || data_size == 0)
    return nullptr;
  auto bytes = std::make_shared<cefsim::internal::BinaryData>();
  const auto* first = static_cast<const unsigned char*>(data);
  bytes->bytes.assign(first, first + data_size);
  return new cefsim::internal::BinaryValueImpl(
      cefsim::internal::DataHolder<cefsim::internal::BinaryData>::Owner(
          std::move(bytes)));
}
