// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "cefsim/common/value_tree.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "cefsim/common/utf.h"

namespace cefsim {
namespace internal {

namespace {

// The shared fallback for getters that return a reference when the node holds another type. One
// object per type is made on first use and never deleted, so references to it stay good even while
// other statics are being destroyed.
template <typename T>
const T& Empty() {
  static const T* const empty = new T();
  return *empty;
}

}  // namespace

// The variant's index is the type, so reordering or inserting alternatives in Node::Data would
// change what each node reports. For example, int is the fourth alternative, index 3, which is
// VTYPE_INT.
CefValueType Node::type() const {
  return static_cast<CefValueType>(data_.index());
}

bool Node::bool_value() const {
  const bool* value = std::get_if<bool>(&data_);
  return value && *value;
}

int Node::int_value() const {
  const int* value = std::get_if<int>(&data_);
  return value ? *value : 0;
}

double Node::double_value() const {
  const double* value = std::get_if<double>(&data_);
  return value ? *value : 0;
}

const std::string& Node::string_value() const {
  const std::string* value = std::get_if<std::string>(&data_);
  return value ? *value : Empty<std::string>();
}

// The reference is to the pointer inside this node, so reading it adds no owner. It is good only
// until the node is overwritten or destroyed; copy the pointer to keep the data longer.
template <typename Data>
const std::shared_ptr<Data>& Node::container() const {
  const auto* value = std::get_if<std::shared_ptr<Data>>(&data_);
  return value ? *value : Empty<std::shared_ptr<Data>>();
}

// The template's body is only in this file, while ValueHandle::ReferenceTo in values_impl.h calls
// it from other files. These instantiations let those calls link; a new container type needs its
// own.
template const std::shared_ptr<BinaryData>& Node::container<BinaryData>() const;
template const std::shared_ptr<ListData>& Node::container<ListData>() const;
template const std::shared_ptr<DictionaryData>&
Node::container<DictionaryData>() const;

const std::shared_ptr<BinaryData>& Node::binary() const {
  return container<BinaryData>();
}

const std::shared_ptr<ListData>& Node::list() const {
  return container<ListData>();
}

const std::shared_ptr<DictionaryData>& Node::dictionary() const {
  return container<DictionaryData>();
}

// Containers need their own cases because copying such a node copies only the pointer: two parents
// would then share one container, and a change through one would show in the other.
Node DeepCopy(const Node& node) {
  switch (node.type()) {
    case VTYPE_BINARY:
      return ContainerNode(DeepCopy(*node.binary()));
    case VTYPE_LIST:
      return ContainerNode(DeepCopy(*node.list()));
    case VTYPE_DICTIONARY:
      return ContainerNode(DeepCopy(*node.dictionary()));
    default:
      return node;
  }
}

std::shared_ptr<BinaryData> DeepCopy(const BinaryData& binary) {
  return std::make_shared<BinaryData>(binary);
}

std::shared_ptr<ListData> DeepCopy(const ListData& list) {
  auto copy = std::make_shared<ListData>();
  copy->items.reserve(list.items.size());
  for (const Node& item : list.items)
    copy->items.push_back(DeepCopy(item));
  return copy;
}

std::shared_ptr<DictionaryData> DeepCopy(const DictionaryData& dictionary) {
  auto copy = std::make_shared<DictionaryData>();
  for (const auto& entry : dictionary.items)
    copy->items.emplace(entry.first, DeepCopy(entry.second));
  return copy;
}

std::shared_ptr<DictionaryData> CopyWithoutEmptyDictionaries(
    const DictionaryData& dictionary) {
  auto copy = std::make_shared<DictionaryData>();
  for (const auto& entry : dictionary.items) {
    const Node& item = entry.second;
    if (item.type() != VTYPE_DICTIONARY) {
      copy->items.emplace(entry.first, DeepCopy(item));
      continue;
    }
    // The child is pruned before it is tested, so a dictionary left empty by pruning goes too:
    // {"a": {"b": {}}, "c": 1} becomes {"c": 1}. The outermost dictionary is returned even when it
    // ends up empty.
    std::shared_ptr<DictionaryData> child =
        CopyWithoutEmptyDictionaries(*item.dictionary());
    if (!child->items.empty())
      copy->items.emplace(entry.first, ContainerNode(std::move(child)));
  }
  return copy;
}

namespace {

// Declared early because this function and MoveChildrenToNewContainers call each other.
std::shared_ptr<DictionaryData> MoveToNewContainers(DictionaryData& dictionary);

// Replaces a container node's data with a new object of the same content. Assigning to the node
// drops its hold on the old object, which is what makes watching handles expire; simple values
// have no watchers and stay as they are.
void MoveChildrenToNewContainers(Node& node) {
  switch (node.type()) {
    case VTYPE_BINARY:
      node = ContainerNode(
          std::make_shared<BinaryData>(std::move(*node.binary())));
      break;
    case VTYPE_LIST:
      node = ContainerNode(MoveToNewContainers(*node.list()));
      break;
    case VTYPE_DICTIONARY:
      node = ContainerNode(MoveToNewContainers(*node.dictionary()));
      break;
    default:
      break;
  }
}

std::shared_ptr<DictionaryData> MoveToNewContainers(
    DictionaryData& dictionary) {
  auto moved = std::make_shared<DictionaryData>();
  // Swapping takes all entries over without copying and leaves the old object empty, so a pointer
  // still held to it sees no entries.
  moved->items.swap(dictionary.items);
  for (auto& entry : moved->items)
    MoveChildrenToNewContainers(entry.second);
  return moved;
}

}  // namespace

// For [1, [2]] the result is a new list with the same 1 and a new inner list holding 2. A
// DataHolder reference to the old inner list then locks to null, once nobody else holds that list.
std::shared_ptr<ListData> MoveToNewContainers(ListData& list) {
  auto moved = std::make_shared<ListData>();
  moved->items.swap(list.items);
  for (Node& item : moved->items)
    MoveChildrenToNewContainers(item);
  return moved;
}

bool DeepEqual(const Node& a, const Node& b) {
  // Nothing is converted: int 1 and double 1.0 differ. Equal types also mean that both sides have
  // the container dereferenced below.
  if (a.type() != b.type())
    return false;
  switch (a.type()) {
    case VTYPE_INVALID:
    case VTYPE_NULL:
      return true;
    case VTYPE_BOOL:
      return a.bool_value() == b.bool_value();
    case VTYPE_INT:
      return a.int_value() == b.int_value();
    case VTYPE_DOUBLE:
      return a.double_value() == b.double_value();
    case VTYPE_STRING:
      return a.string_value() == b.string_value();
    case VTYPE_BINARY:
      return DeepEqual(*a.binary(), *b.binary());
    case VTYPE_LIST:
      return DeepEqual(*a.list(), *b.list());
    case VTYPE_DICTIONARY:
      return DeepEqual(*a.dictionary(), *b.dictionary());
  }
  return false;
}

bool DeepEqual(const BinaryData& a, const BinaryData& b) {
  return a.bytes == b.bytes;
}

bool DeepEqual(const ListData& a, const ListData& b) {
  if (a.items.size() != b.items.size())
    return false;
  for (size_t i = 0; i < a.items.size(); ++i) {
    if (!DeepEqual(a.items[i], b.items[i]))
      return false;
  }
  return true;
}

bool DeepEqual(const DictionaryData& a, const DictionaryData& b) {
  if (a.items.size() != b.items.size())
    return false;
  auto it_a = a.items.begin();
  auto it_b = b.items.begin();
  // Both maps sort by key, so equal dictionaries match entry by entry however they were filled.
  // The size check above keeps it_b from running past its end.
  for (; it_a != a.items.end(); ++it_a, ++it_b) {
    if (it_a->first != it_b->first || !DeepEqual(it_a->second, it_b->second))
      return false;
  }
  return true;
}

// Compares addresses, not content: an equal but separate list does not count. TakeForContainer
// asks this before moving data in, since a cycle of shared pointers would never be freed and the
// recursive functions here would not end. Binaries are not looked at, as they hold no nodes.
bool Contains(const Node& node, const void* container) {
  if (const ListData* list = node.list().get()) {
    if (list == container)
      return true;
    for (const Node& item : list->items) {
      if (Contains(item, container))
        return true;
    }
  }
  if (const DictionaryData* dictionary = node.dictionary().get()) {
    if (dictionary == container)
      return true;
    for (const auto& entry : dictionary->items) {
      if (Contains(entry.second, container))
        return true;
    }
  }
  return false;
}

// Differs from a default-constructed node, which is a null: this one reports VTYPE_INVALID.
Node InvalidNode() {
  return Node(Node::Invalid());
}

Node NullNode() {
  return Node();
}

// The constructor picks the alternative by the argument's exact type, so a bool stays a bool and
// is not stored as an int.
Node BoolNode(bool value) {
  return Node(value);
}

Node IntNode(int value) {
  return Node(value);
}

// ContainerHandle::SetDouble checks Writable first, so a non-finite number for a read-only or
// invalid container returns false and does not get here.
Node DoubleNode(double value) {
  // base::Value(double) stores 0.0 for NaN and the infinities behind a
  // NOTREACHED(): a release build of CEF sends 0, a debug build stops. The
  // stand-in only runs under tests, so it always stops, and says why; code
  // that gets here would send a wrong number through real CEF.
  if (!std::isfinite(value)) {
    std::fprintf(stderr,
                 "cefsim: SetDouble(%g): CEF 108 cannot store a non-finite "
                 "number (base::Value stores 0.0 and fails a debug check)\n",
                 value);
    std::abort();
  }
  return Node(value);
}

Node StringNode(const CefString& value) {
  return Node(ToUtf8(value));
}

Node Utf8StringNode(std::string value) {
  return Node(std::move(value));
}

}  // namespace internal
}  // namespace cefsim
