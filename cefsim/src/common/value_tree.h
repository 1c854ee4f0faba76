// The data under CefValue, CefListValue, CefDictionaryValue and
// CefBinaryValue. Handles share containers through shared_ptr, which gives
// CEF's "complex data is referenced" rule; simple data is copied.
#ifndef CEFSIM_SRC_COMMON_VALUE_TREE_H_
#define CEFSIM_SRC_COMMON_VALUE_TREE_H_

#include <map>
#include <memory>
#include <vector>

#include "include/cef_values.h"

namespace cefsim {
namespace internal {

struct ListData;
struct DictionaryData;

struct BinaryData {
  std::vector<unsigned char> bytes;
};

struct Node {
  CefValueType type = VTYPE_NULL;
  bool bool_value = false;
  int int_value = 0;
  double double_value = 0;
  CefString string_value;
  std::shared_ptr<BinaryData> binary;
  std::shared_ptr<ListData> list;
  std::shared_ptr<DictionaryData> dictionary;
};

struct ListData {
  std::vector<Node> items;
};

struct DictionaryData {
  std::map<CefString, Node> items;
};

Node DeepCopy(const Node& node);
std::shared_ptr<ListData> DeepCopy(const ListData& list);
std::shared_ptr<DictionaryData> DeepCopy(const DictionaryData& dictionary,
                                         bool exclude_empty_children);
bool DeepEqual(const Node& a, const Node& b);
bool DeepEqual(const ListData& a, const ListData& b);
bool DeepEqual(const DictionaryData& a, const DictionaryData& b);

// True when |node| is |container| or holds it somewhere below: storing it in
// |container| by reference would make a cycle.
bool Contains(const Node& node, const void* container);

// Node of a simple type.
Node NullNode();
Node BoolNode(bool value);
Node IntNode(int value);
Node DoubleNode(double value);
Node StringNode(const CefString& value);

}  // namespace internal
}  // namespace cefsim

#endif  // CEFSIM_SRC_COMMON_VALUE_TREE_H_
