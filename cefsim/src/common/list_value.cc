// CefListValue: setting past the end pads with nulls.
#include "cefsim/src/common/values_impl.h"

namespace cefsim {
namespace internal {

ListValueImpl::ListValueImpl(std::shared_ptr<ListData> data, bool owned)
    : data_(std::move(data)), owned_(owned) {}

bool ListValueImpl::IsValid() {
  return data_ != nullptr;
}

bool ListValueImpl::IsOwned() {
  return data_ && owned_;
}

bool ListValueImpl::IsReadOnly() {
  return false;
}

bool ListValueImpl::IsSame(CefRefPtr<CefListValue> that) {
  auto* other = dynamic_cast<ListValueImpl*>(that.get());
  return other && data_ && data_ == other->data_;
}

bool ListValueImpl::IsEqual(CefRefPtr<CefListValue> that) {
  auto* other = dynamic_cast<ListValueImpl*>(that.get());
  return other && data_ && other->data_ && DeepEqual(*data_, *other->data_);
}

CefRefPtr<CefListValue> ListValueImpl::Copy() {
  if (!data_)
    return nullptr;
  return new ListValueImpl(DeepCopy(*data_), false);
}

bool ListValueImpl::SetSize(size_t size) {
  if (!data_)
    return false;
  data_->items.resize(size);
  return true;
}

size_t ListValueImpl::GetSize() {
  return data_ ? data_->items.size() : 0;
}

bool ListValueImpl::Clear() {
  if (!data_)
    return false;
  data_->items.clear();
  return true;
}

bool ListValueImpl::Remove(size_t index) {
  if (!At(index))
    return false;
  data_->items.erase(data_->items.begin() + index);
  return true;
}

CefValueType ListValueImpl::GetType(size_t index) {
  const Node* node = At(index);
  return node ? node->type : VTYPE_INVALID;
}

CefRefPtr<CefValue> ListValueImpl::GetValue(size_t index) {
  const Node* node = At(index);
  if (!node)
    return nullptr;
  return new ValueImpl(*node);
}

bool ListValueImpl::GetBool(size_t index) {
  return NodeBool(At(index));
}

int ListValueImpl::GetInt(size_t index) {
  return NodeInt(At(index));
}

double ListValueImpl::GetDouble(size_t index) {
  return NodeDouble(At(index));
}

CefString ListValueImpl::GetString(size_t index) {
  return NodeString(At(index));
}

CefRefPtr<CefBinaryValue> ListValueImpl::GetBinary(size_t index) {
  return NodeBinary(At(index));
}

CefRefPtr<CefDictionaryValue> ListValueImpl::GetDictionary(size_t index) {
  return NodeDictionary(At(index));
}

CefRefPtr<CefListValue> ListValueImpl::GetList(size_t index) {
  return NodeList(At(index));
}

// Simple data is copied, complex data referenced.
bool ListValueImpl::SetValue(size_t index, CefRefPtr<CefValue> value) {
  auto* source = dynamic_cast<ValueImpl*>(value.get());
  if (!data_ || !source || Contains(source->node(), data_.get()))
    return false;
  return Set(index, source->node());
}

bool ListValueImpl::SetNull(size_t index) {
  return Set(index, NullNode());
}

bool ListValueImpl::SetBool(size_t index, bool value) {
  return Set(index, BoolNode(value));
}

bool ListValueImpl::SetInt(size_t index, int value) {
  return Set(index, IntNode(value));
}

bool ListValueImpl::SetDouble(size_t index, double value) {
  return Set(index, DoubleNode(value));
}

bool ListValueImpl::SetString(size_t index, const CefString& value) {
  return Set(index, StringNode(value));
}

bool ListValueImpl::SetBinary(size_t index, CefRefPtr<CefBinaryValue> value) {
  auto* binary = dynamic_cast<BinaryValueImpl*>(value.get());
  if (!data_ || !binary || !binary->data())
    return false;
  Node node;
  node.type = VTYPE_BINARY;
  node.binary = binary->TakeForContainer();
  return Set(index, std::move(node));
}

bool ListValueImpl::SetDictionary(size_t index,
                                  CefRefPtr<CefDictionaryValue> value) {
  auto* dictionary = dynamic_cast<DictionaryValueImpl*>(value.get());
  if (!data_ || !dictionary || !dictionary->data())
    return false;
  Node node;
  node.type = VTYPE_DICTIONARY;
  node.dictionary = dictionary->data();
  if (!dictionary->IsOwned() && Contains(node, data_.get()))
    return false;
  node.dictionary = dictionary->TakeForContainer();
  return Set(index, std::move(node));
}

bool ListValueImpl::SetList(size_t index, CefRefPtr<CefListValue> value) {
  auto* list = dynamic_cast<ListValueImpl*>(value.get());
  if (!data_ || !list || !list->data())
    return false;
  Node node;
  node.type = VTYPE_LIST;
  node.list = list->data();
  if (!list->IsOwned() && Contains(node, data_.get()))
    return false;
  node.list = list->TakeForContainer();
  return Set(index, std::move(node));
}

std::shared_ptr<ListData> ListValueImpl::TakeForContainer() {
  if (!data_)
    return nullptr;
  if (owned_)
    return DeepCopy(*data_);
  return std::move(data_);
}

const Node* ListValueImpl::At(size_t index) const {
  if (!data_ || index >= data_->items.size())
    return nullptr;
  return &data_->items[index];
}

bool ListValueImpl::Set(size_t index, Node node) {
  if (!data_)
    return false;
  if (index >= data_->items.size())
    data_->items.resize(index + 1);
  data_->items[index] = std::move(node);
  return true;
}

}  // namespace internal
}  // namespace cefsim

CefRefPtr<CefListValue> CefListValue::Create() {
  return new cefsim::internal::ListValueImpl(
      std::make_shared<cefsim::internal::ListData>(), false);
}
