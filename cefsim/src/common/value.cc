// CefValue: one node of a value tree.
#include "cefsim/src/common/values_impl.h"

namespace cefsim {
namespace internal {

bool NodeBool(const Node* node) {
  return node && node->type == VTYPE_BOOL && node->bool_value;
}

int NodeInt(const Node* node) {
  return node && node->type == VTYPE_INT ? node->int_value : 0;
}

double NodeDouble(const Node* node) {
  if (!node)
    return 0;
  if (node->type == VTYPE_DOUBLE)
    return node->double_value;
  if (node->type == VTYPE_INT)
    return node->int_value;
  return 0;
}

CefString NodeString(const Node* node) {
  return node && node->type == VTYPE_STRING ? node->string_value : CefString();
}

CefRefPtr<CefBinaryValue> NodeBinary(const Node* node) {
  if (!node || node->type != VTYPE_BINARY)
    return nullptr;
  return new BinaryValueImpl(node->binary, true);
}

CefRefPtr<CefDictionaryValue> NodeDictionary(const Node* node) {
  if (!node || node->type != VTYPE_DICTIONARY)
    return nullptr;
  return new DictionaryValueImpl(node->dictionary, true);
}

CefRefPtr<CefListValue> NodeList(const Node* node) {
  if (!node || node->type != VTYPE_LIST)
    return nullptr;
  return new ListValueImpl(node->list, true);
}

ValueImpl::ValueImpl(Node node) : node_(std::move(node)) {}

bool ValueImpl::IsValid() {
  return true;
}

bool ValueImpl::IsOwned() {
  return false;
}

bool ValueImpl::IsReadOnly() {
  return false;
}

bool ValueImpl::IsSame(CefRefPtr<CefValue> that) {
  auto* other = dynamic_cast<ValueImpl*>(that.get());
  if (!other)
    return false;
  if (other == this)
    return true;
  if (node_.type != other->node_.type)
    return false;
  switch (node_.type) {
    case VTYPE_BINARY:
      return node_.binary == other->node_.binary;
    case VTYPE_LIST:
      return node_.list == other->node_.list;
    case VTYPE_DICTIONARY:
      return node_.dictionary == other->node_.dictionary;
    default:
      return false;
  }
}

bool ValueImpl::IsEqual(CefRefPtr<CefValue> that) {
  auto* other = dynamic_cast<ValueImpl*>(that.get());
  return other && DeepEqual(node_, other->node_);
}

CefRefPtr<CefValue> ValueImpl::Copy() {
  return new ValueImpl(DeepCopy(node_));
}

CefValueType ValueImpl::GetType() {
  return node_.type;
}

bool ValueImpl::GetBool() {
  return NodeBool(&node_);
}

int ValueImpl::GetInt() {
  return NodeInt(&node_);
}

double ValueImpl::GetDouble() {
  return NodeDouble(&node_);
}

CefString ValueImpl::GetString() {
  return NodeString(&node_);
}

CefRefPtr<CefBinaryValue> ValueImpl::GetBinary() {
  return NodeBinary(&node_);
}

CefRefPtr<CefDictionaryValue> ValueImpl::GetDictionary() {
  return NodeDictionary(&node_);
}

CefRefPtr<CefListValue> ValueImpl::GetList() {
  return NodeList(&node_);
}

bool ValueImpl::SetNull() {
  node_ = NullNode();
  return true;
}

bool ValueImpl::SetBool(bool value) {
  node_ = BoolNode(value);
  return true;
}

bool ValueImpl::SetInt(int value) {
  node_ = IntNode(value);
  return true;
}

bool ValueImpl::SetDouble(double value) {
  node_ = DoubleNode(value);
  return true;
}

bool ValueImpl::SetString(const CefString& value) {
  node_ = StringNode(value);
  return true;
}

// The value keeps a reference to the data; its ownership is unchanged.
bool ValueImpl::SetBinary(CefRefPtr<CefBinaryValue> value) {
  auto* binary = dynamic_cast<BinaryValueImpl*>(value.get());
  if (!binary || !binary->data())
    return false;
  Node node;
  node.type = VTYPE_BINARY;
  node.binary = binary->data();
  node_ = std::move(node);
  return true;
}

bool ValueImpl::SetDictionary(CefRefPtr<CefDictionaryValue> value) {
  auto* dictionary = dynamic_cast<DictionaryValueImpl*>(value.get());
  if (!dictionary || !dictionary->data())
    return false;
  Node node;
  node.type = VTYPE_DICTIONARY;
  node.dictionary = dictionary->data();
  node_ = std::move(node);
  return true;
}

bool ValueImpl::SetList(CefRefPtr<CefListValue> value) {
  auto* list = dynamic_cast<ListValueImpl*>(value.get());
  if (!list || !list->data())
    return false;
  Node node;
  node.type = VTYPE_LIST;
  node.list = list->data();
  node_ = std::move(node);
  return true;
}

}  // namespace internal
}  // namespace cefsim

CefRefPtr<CefValue> CefValue::Create() {
  return new cefsim::internal::ValueImpl(cefsim::internal::NullNode());
}
