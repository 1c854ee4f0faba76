// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The data under CefValue, CefListValue, CefDictionaryValue and
// CefBinaryValue, kept as Chromium's base::Value keeps it: strings and
// dictionary keys in UTF-8, and every container owned by exactly one parent
// (or by the handle that created it). Handles into a parent only watch their
// data, so they go invalid as soon as the parent lets go of it.
#ifndef CEFSIM_COMMON_VALUE_TREE_H_
#define CEFSIM_COMMON_VALUE_TREE_H_

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "include/cef_values.h"

namespace cefsim {
namespace internal {

struct ListData;
struct DictionaryData;

struct BinaryData {
  std::vector<unsigned char> bytes;
};

// One value, as small as base::Value keeps it: a tagged union whose largest
// member is the string (base::Value is a variant over a string, a blob, a
// dict and a list, each stored inline). Containers are held by pointer here,
// so that handles can watch them.
class Node {
 public:
  // A null.
  Node() = default;

  CefValueType type() const;
  // The content when it is of that type; false, 0, empty or null otherwise.
  bool bool_value() const;
  int int_value() const;
  double double_value() const;
  const std::string& string_value() const;  // UTF-8.
  // The parent's own data; nothing else holds it strongly.
  const std::shared_ptr<BinaryData>& binary() const;
  const std::shared_ptr<ListData>& list() const;
  const std::shared_ptr<DictionaryData>& dictionary() const;
  // The same for any of the three container types.
  template <typename Data>
  const std::shared_ptr<Data>& container() const;

 private:
  friend Node InvalidNode();
  friend Node BoolNode(bool value);
  friend Node IntNode(int value);
  friend Node DoubleNode(double value);
  friend Node StringNode(const CefString& value);
  friend Node Utf8StringNode(std::string value);
  template <typename Data>
  friend Node ContainerNode(std::shared_ptr<Data> data);

  struct Invalid {};
  // In CefValueType's order from VTYPE_INVALID on.
  using Data = std::variant<Invalid,
                            std::monostate,
                            bool,
                            int,
                            double,
                            std::string,
                            std::shared_ptr<BinaryData>,
                            std::shared_ptr<DictionaryData>,
                            std::shared_ptr<ListData>>;
  template <typename T>
  explicit Node(T value) : data_(std::in_place_type<T>, std::move(value)) {}

  Data data_{std::in_place_type<std::monostate>};
};

struct ListData {
  std::vector<Node> items;
};

struct DictionaryData {
  // Keys in UTF-8, in byte order, as base::Value::Dict sorts them.
  std::map<std::string, Node> items;
};

// How a handle holds its data. An owner (a container made by Create or Copy,
// not yet stored anywhere) keeps it alive; a reference into a parent only
// watches it, and is invalid once the parent has removed, cleared or
// overwritten the entry, or the owner at the root is gone.
template <typename Data>
class DataHolder {
 public:
  static DataHolder Owner(std::shared_ptr<Data> data) {
    DataHolder holder;
    holder.owner_ = std::move(data);
    return holder;
  }
  static DataHolder Reference(const std::shared_ptr<Data>& data) {
    DataHolder holder;
    holder.reference_ = true;
    holder.watched_ = data;
    return holder;
  }

  // Null once the handle is invalid.
  std::shared_ptr<Data> Lock() const {
    return reference_ ? watched_.lock() : owner_;
  }
  bool is_reference() const { return reference_; }

  // An owner gives its data away (to a new parent) and is invalid after.
  std::shared_ptr<Data> TakeOwned() { return std::move(owner_); }

 private:
  DataHolder() = default;

  bool reference_ = false;
  std::shared_ptr<Data> owner_;
  std::weak_ptr<Data> watched_;
};

Node DeepCopy(const Node& node);
std::shared_ptr<BinaryData> DeepCopy(const BinaryData& binary);
std::shared_ptr<ListData> DeepCopy(const ListData& list);
std::shared_ptr<DictionaryData> DeepCopy(const DictionaryData& dictionary);
// Without the dictionaries that are empty, at any depth of dictionaries in
// dictionaries, as CEF's Copy(true) does; lists are copied as they are.
std::shared_ptr<DictionaryData> CopyWithoutEmptyDictionaries(
    const DictionaryData& dictionary);
// The entries of |list| in new containers, |list| left empty: references
// into the old ones, at any depth, are invalid after.
std::shared_ptr<ListData> MoveToNewContainers(ListData& list);
bool DeepEqual(const Node& a, const Node& b);
bool DeepEqual(const BinaryData& a, const BinaryData& b);
bool DeepEqual(const ListData& a, const ListData& b);
bool DeepEqual(const DictionaryData& a, const DictionaryData& b);

// True when |node| is |container| or holds it somewhere below: moving it
// into |container| would make a cycle.
bool Contains(const Node& node, const void* container);

// Node of no type: what a CefValue holding a container keeps beside it.
Node InvalidNode();
// Node of a simple type.
Node NullNode();
Node BoolNode(bool value);
Node IntNode(int value);
// CEF's base::Value(double) has no room for NaN or an infinity; see
// value_tree.cc.
Node DoubleNode(double value);
// Converted to UTF-8: a lone surrogate becomes U+FFFD here.
Node StringNode(const CefString& value);
// Of text that is valid UTF-8 already, kept as it is.
Node Utf8StringNode(std::string value);
// Node of a container type: BinaryData, ListData or DictionaryData.
template <typename Data>
Node ContainerNode(std::shared_ptr<Data> data) {
  return Node(std::move(data));
}

}  // namespace internal
}  // namespace cefsim

#endif  // CEFSIM_COMMON_VALUE_TREE_H_
