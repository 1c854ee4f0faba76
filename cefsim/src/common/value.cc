// CefValue: a simple value, or the handle of one container.
#include "cefsim/src/common/utf.h"
#include "cefsim/src/common/values_impl.h"

namespace cefsim {
namespace internal {

// Like the other readers here, this accepts a null node, which the containers' At gives for a
// missing entry. The type must match exactly: an int 1 reads as false.
bool NodeBool(const Node* node) {
  return node && node->type() == VTYPE_BOOL && node->bool_value();
}

int NodeInt(const Node* node) {
  return node && node->type() == VTYPE_INT ? node->int_value() : 0;
}

double NodeDouble(const Node* node) {
  // No conversion takes place, so an entry stored as int 3 reads as 0 here.
  return node && node->type() == VTYPE_DOUBLE ? node->double_value() : 0;
}

CefString NodeString(const Node* node) {
  if (!node || node->type() != VTYPE_STRING)
    return CefString();
  return FromUtf8(node->string_value());
}

CefRefPtr<CefBinaryValue> NodeBinary(const Node* node) {
  if (!node || node->type() != VTYPE_BINARY)
    return nullptr;
  return new BinaryValueImpl(DataHolder<BinaryData>::Reference(node->binary()));
}

// Makes a new handle at each call, over the stored data rather than a copy. Two calls give
// different objects for which IsSame is still true.
CefRefPtr<CefDictionaryValue> NodeDictionary(const Node* node, bool read_only) {
  if (!node || node->type() != VTYPE_DICTIONARY)
    return nullptr;
  return new DictionaryValueImpl(
      DataHolder<DictionaryData>::Reference(node->dictionary()), read_only);
}

CefRefPtr<CefListValue> NodeList(const Node* node, bool read_only) {
  if (!node || node->type() != VTYPE_LIST)
    return nullptr;
  return new ListValueImpl(DataHolder<ListData>::Reference(node->list()),
                           read_only);
}

// Containers are wrapped as references to the stored data, and the list and dictionary handles
// carry the caller's read-only flag. The explicit CefRefPtr types select the matching ValueImpl
// constructor.
CefRefPtr<CefValue> NodeValue(const Node* node, bool read_only) {
  if (!node)
    return nullptr;
  switch (node->type()) {
    case VTYPE_BINARY:
      return new ValueImpl(CefRefPtr<BinaryValueImpl>(new BinaryValueImpl(
          DataHolder<BinaryData>::Reference(node->binary()))));
    case VTYPE_LIST:
      return new ValueImpl(CefRefPtr<ListValueImpl>(new ListValueImpl(
          DataHolder<ListData>::Reference(node->list()), read_only)));
    case VTYPE_DICTIONARY:
      return new ValueImpl(
          CefRefPtr<DictionaryValueImpl>(new DictionaryValueImpl(
              DataHolder<DictionaryData>::Reference(node->dictionary()),
              read_only)));
    default:
      // Simple nodes are copied, so the returned value has no link back to its container.
      return new ValueImpl(*node);
  }
}

// A value holds at most one of the three handles, and simple_ counts only when all three are null.
// That is why the methods below test the handles before they look at simple_.
ValueImpl::ValueImpl(Node simple) : simple_(std::move(simple)) {}

ValueImpl::ValueImpl(CefRefPtr<BinaryValueImpl> binary) : binary_(binary) {}

ValueImpl::ValueImpl(CefRefPtr<ListValueImpl> list) : list_(list) {}

ValueImpl::ValueImpl(CefRefPtr<DictionaryValueImpl> dictionary)
    : dictionary_(dictionary) {}

// A held container may become invalid on its own, and the value then becomes invalid with it.
bool ValueImpl::IsValid() {
  if (binary_)
    return binary_->IsValid();
  if (list_)
    return list_->IsValid();
  if (dictionary_)
    return dictionary_->IsValid();
  return simple_.type() != VTYPE_INVALID;
}

bool ValueImpl::IsOwned() {
  if (binary_)
    return binary_->IsOwned();
  if (list_)
    return list_->IsOwned();
  if (dictionary_)
    return dictionary_->IsOwned();
  return false;
}

// A binary cannot be changed through a value.
bool ValueImpl::IsReadOnly() {
  if (binary_)
    return true;
  if (list_)
    return list_->IsReadOnly();
  if (dictionary_)
    return dictionary_->IsReadOnly();
  return false;
}

// Simple values are never the same, only equal.
bool ValueImpl::IsSame(CefRefPtr<CefValue> that) {
  if (that.get() == this)
    return true;
  auto* other = dynamic_cast<ValueImpl*>(that.get());
  // With the types equal, whichever handle is set here is set in the other value too.
  if (!other || other->GetType() != GetType())
    return false;
  if (binary_)
    return binary_->IsSame(other->binary_.get());
  if (list_)
    return list_->IsSame(other->list_.get());
  if (dictionary_)
    return dictionary_->IsSame(other->dictionary_.get());
  return false;
}

bool ValueImpl::IsEqual(CefRefPtr<CefValue> that) {
  if (that.get() == this)
    return true;
  auto* other = dynamic_cast<ValueImpl*>(that.get());
  if (!other || other->GetType() != GetType())
    return false;
  if (binary_)
    return binary_->IsEqual(other->binary_.get());
  if (list_)
    return list_->IsEqual(other->list_.get());
  if (dictionary_)
    return dictionary_->IsEqual(other->dictionary_.get());
  // Reached only when neither value holds a handle, so the simple nodes alone decide: two separate
  // values of int 5 are equal, though not the same.
  return DeepEqual(simple_, other->simple_);
}

// Returns a value object in every case. If the held handle is invalid, its Copy() gives null and
// the result is a value of type VTYPE_INVALID.
CefRefPtr<CefValue> ValueImpl::Copy() {
  const Node invalid = InvalidNode();
  if (binary_) {
    CefRefPtr<CefBinaryValue> copy = binary_->Copy();
    if (!copy)
      return new ValueImpl(invalid);
    return new ValueImpl(
        CefRefPtr<BinaryValueImpl>(static_cast<BinaryValueImpl*>(copy.get())));
  }
  if (list_) {
    CefRefPtr<CefListValue> copy = list_->Copy();
    if (!copy)
      return new ValueImpl(invalid);
    return new ValueImpl(
        CefRefPtr<ListValueImpl>(static_cast<ListValueImpl*>(copy.get())));
  }
  if (dictionary_) {
    // False keeps empty child dictionaries, so the copy stays equal to its source.
    CefRefPtr<CefDictionaryValue> copy = dictionary_->Copy(false);
    if (!copy)
      return new ValueImpl(invalid);
    return new ValueImpl(CefRefPtr<DictionaryValueImpl>(
        static_cast<DictionaryValueImpl*>(copy.get())));
  }
  return new ValueImpl(simple_);
}

// The type follows the handle that is held, even an invalid one: a value with a dead list still
// reports VTYPE_LIST while IsValid() gives false.
CefValueType ValueImpl::GetType() {
  if (binary_)
    return VTYPE_BINARY;
  if (list_)
    return VTYPE_LIST;
  if (dictionary_)
    return VTYPE_DICTIONARY;
  return simple_.type();
}

bool ValueImpl::GetBool() {
  return NodeBool(&simple_);
}

int ValueImpl::GetInt() {
  return NodeInt(&simple_);
}

double ValueImpl::GetDouble() {
  return NodeDouble(&simple_);
}

CefString ValueImpl::GetString() {
  return NodeString(&simple_);
}

// Hands out the held handle itself, or null for any other type, whereas the containers' getters
// make a new handle each time.
CefRefPtr<CefBinaryValue> ValueImpl::GetBinary() {
  return binary_.get();
}

CefRefPtr<CefDictionaryValue> ValueImpl::GetDictionary() {
  return dictionary_.get();
}

CefRefPtr<CefListValue> ValueImpl::GetList() {
  return list_.get();
}

bool ValueImpl::SetNull() {
  SetSimple(NullNode());
  return true;
}

bool ValueImpl::SetBool(bool value) {
  SetSimple(BoolNode(value));
  return true;
}

// Replaces what this value holds and nothing else. After v = d.GetValue("n"), v.SetInt(5) leaves
// the entry "n" in d as it was.
bool ValueImpl::SetInt(int value) {
  SetSimple(IntNode(value));
  return true;
}

bool ValueImpl::SetDouble(double value) {
  SetSimple(DoubleNode(value));
  return true;
}

bool ValueImpl::SetString(const CefString& value) {
  SetSimple(StringNode(value));
  return true;
}

// The value holds the handle itself, whatever its state; a null handle
// leaves a value of no type, as in CEF.
bool ValueImpl::SetBinary(CefRefPtr<CefBinaryValue> value) {
  SetSimple(InvalidNode());
  binary_ = dynamic_cast<BinaryValueImpl*>(value.get());
  return true;
}

bool ValueImpl::SetDictionary(CefRefPtr<CefDictionaryValue> value) {
  SetSimple(InvalidNode());
  dictionary_ = dynamic_cast<DictionaryValueImpl*>(value.get());
  return true;
}

bool ValueImpl::SetList(CefRefPtr<CefListValue> value) {
  // The old content is dropped first. The parameter still holds a reference, so
  // v.SetList(v.GetList()) does not free the list halfway.
  SetSimple(InvalidNode());
  list_ = dynamic_cast<ListValueImpl*>(value.get());
  return true;
}

bool ValueImpl::TakeForContainer(const void* parent, Node* node) {
  if (binary_)
    return binary_->TakeForContainer(node);
  if (list_)
    return list_->TakeForContainer(parent, node);
  if (dictionary_)
    return dictionary_->TakeForContainer(parent, node);
  // A value of no type cannot be stored, so setting it in a container fails; a null value can be.
  if (simple_.type() == VTYPE_INVALID)
    return false;
  *node = simple_;
  return true;
}

// Called after a container has stored what TakeForContainer produced. An owning handle has given
// up its data and a reference was deep-copied, so the old handle no longer stands for the stored
// entry. Afterwards v.GetList()->SetInt(0, 7) is visible through the container. |stored| must have
// the type of the held handle; simple values need no change.
void ValueImpl::ReferTo(const Node& stored, bool read_only) {
  if (binary_) {
    binary_ =
        new BinaryValueImpl(DataHolder<BinaryData>::Reference(stored.binary()));
  } else if (list_) {
    list_ = new ListValueImpl(DataHolder<ListData>::Reference(stored.list()),
                              read_only);
  } else if (dictionary_) {
    dictionary_ = new DictionaryValueImpl(
        DataHolder<DictionaryData>::Reference(stored.dictionary()), read_only);
  }
}

// All three handles are cleared, or GetType would go on reporting the old container instead of the
// new simple node.
void ValueImpl::SetSimple(Node node) {
  binary_ = nullptr;
  list_ = nullptr;
  dictionary_ = nullptr;
  simple_ = std::move(node);
}

}  // namespace internal
}  // namespace cefsim

CefRefPtr<CefValue> CefValue::Create() {
  // A new value starts as null, which is a valid type, so IsValid() is true from the beginning.
  return new cefsim::internal::ValueImpl(cefsim::internal::NullNode());
}
