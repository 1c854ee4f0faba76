// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// CefValue: a simple value, or the handle of one container.
#include "cefsim/common/utf.h"
#include "cefsim/common/values_impl.h"

namespace cefsim {
namespace internal {

// The Node readers accept a null node and never convert between types: a missing entry or one of
// another type gives the default, so an int node read through NodeDouble() is 0.
bool NodeBool(const Node* node) {
  return node && node->type() == VTYPE_BOOL && node->bool_value();
}

int NodeInt(const Node* node) {
  return node && node->type() == VTYPE_INT ? node->int_value() : 0;
}

double NodeDouble(const Node* node) {
  return node && node->type() == VTYPE_DOUBLE ? node->double_value() : 0;
}

CefString NodeString(const Node* node) {
  if (!node || node->type() != VTYPE_STRING)
    return CefString();
  return FromUtf8(node->string_value());
}

// Takes no read_only flag, unlike the dictionary and list readers: the handle it makes is always
// read-only.
CefRefPtr<CefBinaryValue> NodeBinary(const Node* node) {
  if (!node || node->type() != VTYPE_BINARY)
    return nullptr;
  return BinaryValueImpl::ReferenceTo(*node, true).get();
}

CefRefPtr<CefDictionaryValue> NodeDictionary(const Node* node, bool read_only) {
  if (!node || node->type() != VTYPE_DICTIONARY)
    return nullptr;
  return DictionaryValueImpl::ReferenceTo(*node, read_only).get();
}

CefRefPtr<CefListValue> NodeList(const Node* node, bool read_only) {
  if (!node || node->type() != VTYPE_LIST)
    return nullptr;
  return ListValueImpl::ReferenceTo(*node, read_only).get();
}

// Containers come back as handles that refer to the stored node, with the caller's read_only
// passed on. A simple node is copied into the new value, so setting that value later leaves the
// stored entry as it was.
CefRefPtr<CefValue> NodeValue(const Node* node, bool read_only) {
  if (!node)
    return nullptr;
  switch (node->type()) {
    case VTYPE_BINARY:
      return new ValueImpl(BinaryValueImpl::ReferenceTo(*node, read_only));
    case VTYPE_LIST:
      return new ValueImpl(ListValueImpl::ReferenceTo(*node, read_only));
    case VTYPE_DICTIONARY:
      return new ValueImpl(DictionaryValueImpl::ReferenceTo(*node, read_only));
    default:
      return new ValueImpl(*node);
  }
}

ValueImpl::ValueImpl(Node simple) : simple_(std::move(simple)) {}

// As in the methods below, the first lambda answers for a simple value and the second for
// whichever container handle is held. A simple value is invalid only when its node is
// VTYPE_INVALID, while a container's validity is up to its handle.
bool ValueImpl::IsValid() {
  return Dispatch([&] { return simple_.type() != VTYPE_INVALID; },
                  [](const auto& handle) { return handle->IsValid(); });
}

bool ValueImpl::IsOwned() {
  return Dispatch([] { return false; },
                  [](const auto& handle) { return handle->IsOwned(); });
}

// A binary cannot be changed through a value, nor through its own handle.
bool ValueImpl::IsReadOnly() {
  // A simple value is a private copy, so it reports false even when NodeValue() made it from a
  // read-only container.
  return Dispatch([] { return false; },
                  [](const auto& handle) { return handle->read_only(); });
}

// Simple values are never the same, only equal.
bool ValueImpl::IsSame(CefRefPtr<CefValue> that) {
  // The pointer check comes first, so a simple value is still the same as itself; two separate
  // simple values are not, even with equal contents.
  return that.get() == this ||
         Compare(
             that, [](const Node&, const Node&) { return false; },
             [](const auto& handle, const auto& other) {
               return handle->IsSame(other.get());
             });
}

bool ValueImpl::IsEqual(CefRefPtr<CefValue> that) {
  return that.get() == this ||
         Compare(
             that, [](const Node& a, const Node& b) { return DeepEqual(a, b); },
             [](const auto& handle, const auto& other) {
               return handle->IsEqual(other.get());
             });
}

CefRefPtr<CefValue> ValueImpl::Copy() {
  return Dispatch(
      [&]() -> CefRefPtr<CefValue> { return new ValueImpl(simple_); },
      [](const auto& handle) -> CefRefPtr<CefValue> {
        // A handle that yields no copy, such as one whose data is gone, gives a value for which
        // IsValid() is false, not a null pointer.
        auto copy = handle->CopyOwned();
        if (!copy)
          return new ValueImpl(InvalidNode());
        return new ValueImpl(copy);
      });
}

// For a container the type comes from the handle's class and not from its data, so it can be read
// without asking whether the handle is still valid.
CefValueType ValueImpl::GetType() {
  return Dispatch([&] { return simple_.type(); },
                  [](const auto& handle) {
                    return std::decay_t<decltype(*handle)>::kType;
                  });
}

// This and the next three getters read simple_ without going through Dispatch(), so they rely on
// it holding no readable simple type while a container is held.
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

CefRefPtr<CefBinaryValue> ValueImpl::GetBinary() {
  return Held<BinaryValueImpl>();
}

CefRefPtr<CefDictionaryValue> ValueImpl::GetDictionary() {
  return Held<DictionaryValueImpl>();
}

CefRefPtr<CefListValue> ValueImpl::GetList() {
  return Held<ListValueImpl>();
}

// Like the other simple setters, replaces whatever the value held, container or not, and so may
// change its type.
bool ValueImpl::SetNull() {
  SetSimple(NullNode());
  return true;
}

bool ValueImpl::SetBool(bool value) {
  SetSimple(BoolNode(value));
  return true;
}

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

// The value holds the handle itself, whatever its state.
bool ValueImpl::SetBinary(CefRefPtr<CefBinaryValue> value) {
  // The cast gives null for a null argument and for an object of another class alike; SetHandle()
  // receives that null and the call still returns true.
  SetHandle(dynamic_cast<BinaryValueImpl*>(value.get()));
  return true;
}

bool ValueImpl::SetDictionary(CefRefPtr<CefDictionaryValue> value) {
  SetHandle(dynamic_cast<DictionaryValueImpl*>(value.get()));
  return true;
}

bool ValueImpl::SetList(CefRefPtr<CefListValue> value) {
  SetHandle(dynamic_cast<ListValueImpl*>(value.get()));
  return true;
}

// Fills *node with what a container should store. A simple value is copied and stays usable on its
// own; an invalid one is refused with *node untouched. For a container the handle decides, and
// gets |parent| to do so.
bool ValueImpl::TakeForContainer(const void* parent, Node* node) {
  return Dispatch(
      [&] {
        if (simple_.type() == VTYPE_INVALID)
          return false;
        *node = simple_;
        return true;
      },
      [&](const auto& handle) {
        return handle->TakeForContainer(parent, node);
      });
}

// Points a held container handle at |stored|, keeping its class, so |stored| must be of the same
// kind. A simple value is left alone, since the container has its own copy.
void ValueImpl::ReferTo(const Node& stored, bool read_only) {
  std::visit(Overloaded{[](std::monostate) {},
                        [&](auto& handle) {
                          using T = std::decay_t<decltype(*handle)>;
                          handle = T::ReferenceTo(stored, read_only);
                        }},
             handle_);
}

// The handle must go as well: ReferTo() looks at handle_ alone and would still treat the value as
// a container. Resetting it also drops this value's reference to the old handle.
void ValueImpl::SetSimple(Node node) {
  handle_ = std::monostate();
  simple_ = std::move(node);
}

}  // namespace internal
}  // namespace cefsim

// A new value starts with the null node and takes another type through the setters.
CefRefPtr<CefValue> CefValue::Create() {
  return new cefsim::internal::ValueImpl(cefsim::internal::NullNode());
}
