// CefDictionaryValue: keys in sorted order.
#include "cefsim/src/common/values_impl.h"

namespace cefsim {
namespace internal {

DictionaryValueImpl::DictionaryValueImpl(std::shared_ptr<DictionaryData> data,
                                         bool owned)
    : data_(std::move(data)), owned_(owned) {}

bool DictionaryValueImpl::IsValid() {
  return data_ != nullptr;
}

bool DictionaryValueImpl::IsOwned() {
  return data_ && owned_;
}

bool DictionaryValueImpl::IsReadOnly() {
  return false;
}

bool DictionaryValueImpl::IsSame(CefRefPtr<CefDictionaryValue> that) {
  auto* other = dynamic_cast<DictionaryValueImpl*>(that.get());
  return other && data_ && data_ == other->data_;
}

bool DictionaryValueImpl::IsEqual(CefRefPtr<CefDictionaryValue> that) {
  auto* other = dynamic_cast<DictionaryValueImpl*>(that.get());
  return other && data_ && other->data_ && DeepEqual(*data_, *other->data_);
}

CefRefPtr<CefDictionaryValue> DictionaryValueImpl::Copy(
    bool exclude_empty_children) {
  if (!data_)
    return nullptr;
  return new DictionaryValueImpl(DeepCopy(*data_, exclude_empty_children),
                                 false);
}

size_t DictionaryValueImpl::GetSize() {
  return data_ ? data_->items.size() : 0;
}

bool DictionaryValueImpl::Clear() {
  if (!data_)
    return false;
  data_->items.clear();
  return true;
}

bool DictionaryValueImpl::HasKey(const CefString& key) {
  return At(key) != nullptr;
}

bool DictionaryValueImpl::GetKeys(KeyList& keys) {
  if (!data_)
    return false;
  for (const auto& entry : data_->items)
    keys.push_back(entry.first);
  return true;
}

bool DictionaryValueImpl::Remove(const CefString& key) {
  return data_ && data_->items.erase(key) > 0;
}

CefValueType DictionaryValueImpl::GetType(const CefString& key) {
  const Node* node = At(key);
  return node ? node->type : VTYPE_INVALID;
}

CefRefPtr<CefValue> DictionaryValueImpl::GetValue(const CefString& key) {
  const Node* node = At(key);
  if (!node)
    return nullptr;
  return new ValueImpl(*node);
}

bool DictionaryValueImpl::GetBool(const CefString& key) {
  return NodeBool(At(key));
}

int DictionaryValueImpl::GetInt(const CefString& key) {
  return NodeInt(At(key));
}

double DictionaryValueImpl::GetDouble(const CefString& key) {
  return NodeDouble(At(key));
}

CefString DictionaryValueImpl::GetString(const CefString& key) {
  return NodeString(At(key));
}

CefRefPtr<CefBinaryValue> DictionaryValueImpl::GetBinary(const CefString& key) {
  return NodeBinary(At(key));
}

CefRefPtr<CefDictionaryValue> DictionaryValueImpl::GetDictionary(
    const CefString& key) {
  return NodeDictionary(At(key));
}

CefRefPtr<CefListValue> DictionaryValueImpl::GetList(const CefString& key) {
  return NodeList(At(key));
}

bool DictionaryValueImpl::SetValue(const CefString& key,
                                   CefRefPtr<CefValue> value) {
  auto* source = dynamic_cast<ValueImpl*>(value.get());
  if (!data_ || !source || Contains(source->node(), data_.get()))
    return false;
  return Set(key, source->node());
}

bool DictionaryValueImpl::SetNull(const CefString& key) {
  return Set(key, NullNode());
}

bool DictionaryValueImpl::SetBool(const CefString& key, bool value) {
  return Set(key, BoolNode(value));
}

bool DictionaryValueImpl::SetInt(const CefString& key, int value) {
  return Set(key, IntNode(value));
}

bool DictionaryValueImpl::SetDouble(const CefString& key, double value) {
  return Set(key, DoubleNode(value));
}

bool DictionaryValueImpl::SetString(const CefString& key,
                                    const CefString& value) {
  return Set(key, StringNode(value));
}

bool DictionaryValueImpl::SetBinary(const CefString& key,
                                    CefRefPtr<CefBinaryValue> value) {
  auto* binary = dynamic_cast<BinaryValueImpl*>(value.get());
  if (!data_ || !binary || !binary->data())
    return false;
  Node node;
  node.type = VTYPE_BINARY;
  node.binary = binary->TakeForContainer();
  return Set(key, std::move(node));
}

bool DictionaryValueImpl::SetDictionary(const CefString& key,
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
  return Set(key, std::move(node));
}

bool DictionaryValueImpl::SetList(const CefString& key,
                                  CefRefPtr<CefListValue> value) {
  auto* list = dynamic_cast<ListValueImpl*>(value.get());
  if (!data_ || !list || !list->data())
    return false;
  Node node;
  node.type = VTYPE_LIST;
  node.list = list->data();
  if (!list->IsOwned() && Contains(node, data_.get()))
    return false;
  node.list = list->TakeForContainer();
  return Set(key, std::move(node));
}

std::shared_ptr<DictionaryData> DictionaryValueImpl::TakeForContainer() {
  if (!data_)
    return nullptr;
  if (owned_)
    return DeepCopy(*data_, false);
  return std::move(data_);
}

const Node* DictionaryValueImpl::At(const CefString& key) const {
  if (!data_)
    return nullptr;
  auto it = data_->items.find(key);
  return it == data_->items.end() ? nullptr : &it->second;
}

bool DictionaryValueImpl::Set(const CefString& key, Node node) {
  if (!data_)
    return false;
  data_->items[key] = std::move(node);
  return true;
}

}  // namespace internal
}  // namespace cefsim

CefRefPtr<CefDictionaryValue> CefDictionaryValue::Create() {
  return new cefsim::internal::DictionaryValueImpl(
      std::make_shared<cefsim::internal::DictionaryData>(), false);
}
