/*
 * Builds, copies, moves, compares and searches the trees of nodes behind the value handles. A node
 * has a type and either a simple value or a shared pointer to a binary, list or dictionary, whose
 * entries are nodes again. The functions recurse through those pointers, so they need a tree
 * without cycles; Contains is the test with which the handles refuse to create one. The node
 * makers at the end set the type and its matching field together, and DeepEqual relies on that
 * when it follows a pointer by type.
 */
#include "cefsim/src/common/value_tree.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "cefsim/src/common/utf.h"

namespace cefsim {
namespace internal {

Node DeepCopy(const Node& node) {
  // This copies the shared pointers too, so each container must then be replaced by a copy of its
  // own, or both trees would share it.
  Node copy = node;
  if (node.binary)
    copy.binary = std::make_shared<BinaryData>(*node.binary);
  if (node.list)
    copy.list = DeepCopy(*node.list);
  if (node.dictionary)
    copy.dictionary = DeepCopy(*node.dictionary);
  return copy;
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

// Children are cleaned before they are tested, so emptiness travels upwards: {"a": {"b": {}}}
// loses b, then a, and gives {}. Only dictionaries directly inside dictionaries are dropped; lists
// are copied whole, with any empty dictionaries in them.
std::shared_ptr<DictionaryData> CopyWithoutEmptyDictionaries(
    const DictionaryData& dictionary) {
  auto copy = std::make_shared<DictionaryData>();
  for (const auto& entry : dictionary.items) {
    const Node& item = entry.second;
    if (item.type != VTYPE_DICTIONARY) {
      copy->items.emplace(entry.first, DeepCopy(item));
      continue;
    }
    std::shared_ptr<DictionaryData> child =
        CopyWithoutEmptyDictionaries(*item.dictionary);
    if (!child->items.empty())
      copy->items.emplace(entry.first, DictionaryNode(std::move(child)));
  }
  return copy;
}

namespace {

// Declared ahead because this function and MoveChildrenToNewContainers call each other.
std::shared_ptr<DictionaryData> MoveToNewContainers(DictionaryData& dictionary);

void MoveChildrenToNewContainers(Node& node) {
  if (node.binary)
    node.binary = std::make_shared<BinaryData>(std::move(*node.binary));
  if (node.list)
    node.list = MoveToNewContainers(*node.list);
  if (node.dictionary)
    node.dictionary = MoveToNewContainers(*node.dictionary);
}

std::shared_ptr<DictionaryData> MoveToNewContainers(
    DictionaryData& dictionary) {
  auto moved = std::make_shared<DictionaryData>();
  // The swap leaves the old container in place but empty, so whoever still points to it no longer
  // reaches the entries. Their children get new containers in the same way.
  moved->items.swap(dictionary.items);
  for (auto& entry : moved->items)
    MoveChildrenToNewContainers(entry.second);
  return moved;
}

}  // namespace

std::shared_ptr<ListData> MoveToNewContainers(ListData& list) {
  auto moved = std::make_shared<ListData>();
  moved->items.swap(list.items);
  for (Node& item : moved->items)
    MoveChildrenToNewContainers(item);
  return moved;
}

bool DeepEqual(const Node& a, const Node& b) {
  // Types are compared before values, so int 1 and double 1.0 are not equal.
  if (a.type != b.type)
    return false;
  switch (a.type) {
    case VTYPE_INVALID:
    case VTYPE_NULL:
      return true;
    case VTYPE_BOOL:
      return a.bool_value == b.bool_value;
    case VTYPE_INT:
      return a.int_value == b.int_value;
    case VTYPE_DOUBLE:
      return a.double_value == b.double_value;
    case VTYPE_STRING:
      return a.string_value == b.string_value;
    case VTYPE_BINARY:
      return a.binary->bytes == b.binary->bytes;
    case VTYPE_LIST:
      return DeepEqual(*a.list, *b.list);
    case VTYPE_DICTIONARY:
      return DeepEqual(*a.dictionary, *b.dictionary);
  }
  return false;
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

// Keys are kept in order, so the two maps can be walked in step. Equal sizes keep it_b within its
// map, and {"a": 1, "b": 2} against {"a": 1, "c": 2} stops at the second key.
bool DeepEqual(const DictionaryData& a, const DictionaryData& b) {
  if (a.items.size() != b.items.size())
    return false;
  auto it_a = a.items.begin();
  auto it_b = b.items.begin();
  for (; it_a != a.items.end(); ++it_a, ++it_b) {
    if (it_a->first != it_b->first || !DeepEqual(it_a->second, it_b->second))
      return false;
  }
  return true;
}

// Compares addresses, not content, and counts the node's own container as well. If list a holds
// list b, then Contains(a's node, b's data) misses on a itself and succeeds on its entry.
bool Contains(const Node& node, const void* container) {
  if (node.list) {
    if (node.list.get() == container)
      return true;
    for (const Node& item : node.list->items) {
      if (Contains(item, container))
        return true;
    }
  }
  if (node.dictionary) {
    if (node.dictionary.get() == container)
      return true;
    for (const auto& entry : node.dictionary->items) {
      if (Contains(entry.second, container))
        return true;
    }
  }
  return false;
}

// Marks a value of no type, which differs from null: ValueImpl treats it as not valid and will not
// store it.
Node InvalidNode() {
  Node node;
  node.type = VTYPE_INVALID;
  return node;
}

Node NullNode() {
  return Node();
}

Node BoolNode(bool value) {
  Node node;
  node.type = VTYPE_BOOL;
  node.bool_value = value;
  return node;
}

Node IntNode(int value) {
  Node node;
  node.type = VTYPE_INT;
  node.int_value = value;
  return node;
}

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
  Node node;
  node.type = VTYPE_DOUBLE;
  node.double_value = value;
  return node;
}

Node StringNode(const CefString& value) {
  Node node;
  node.type = VTYPE_STRING;
  // Text is kept as UTF-8, and NodeString converts it back when it is read.
  node.string_value = ToUtf8(value);
  return node;
}

// Shares the given data without copying it. The pointer must not be null, as DeepEqual follows it
// unchecked.
Node BinaryNode(std::shared_ptr<BinaryData> data) {
  Node node;
  node.type = VTYPE_BINARY;
  node.binary = std::move(data);
  return node;
}

Node ListNode(std::shared_ptr<ListData> data) {
  Node node;
  node.type = VTYPE_LIST;
  node.list = std::move(data);
  return node;
}

Node DictionaryNode(std::shared_ptr<DictionaryData> data) {
  Node node;
  node.type = VTYPE_DICTIONARY;
  node.dictionary = std::move(data);
  return node;
}

}  // namespace internal
}  // namespace cefsim
