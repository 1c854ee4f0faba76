// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Implementations of the CEF value handles over value_tree.h.
//
// Ownership follows CEF 108. A container made by Create or Copy is an owner;
// storing it in another container (SetList, SetDictionary, SetBinary, or
// SetValue of a CefValue holding it) moves its data in and the handle turns
// invalid. A handle from a getter is a reference into its parent (IsOwned):
// storing it elsewhere copies the data, and it turns invalid, with everything
// under it, once the parent removes, clears, cuts off or overwrites the entry,
// or the owner at the root is released. A CefValue holds the very handle it
// was given; after a parent's SetValue it refers to the stored entry instead.
#ifndef CEFSIM_COMMON_VALUES_IMPL_H_
#define CEFSIM_COMMON_VALUES_IMPL_H_

#include <memory>
#include <string>
#include <utility>
#include <variant>

#include "cefsim/common/overloaded.h"
#include "cefsim/common/ref_counted.h"
#include "cefsim/common/value_tree.h"
#include "include/cef_values.h"

namespace cefsim {
namespace internal {

// Getters shared by lists, dictionaries and values; each type reads only
// itself (GetDouble of an int is 0, as CEF's getters check the type first).
bool NodeBool(const Node* node);
int NodeInt(const Node* node);
double NodeDouble(const Node* node);
CefString NodeString(const Node* node);
// References into the entry; read-only under a read-only parent.
CefRefPtr<CefBinaryValue> NodeBinary(const Node* node);
CefRefPtr<CefDictionaryValue> NodeDictionary(const Node* node, bool read_only);
CefRefPtr<CefListValue> NodeList(const Node* node, bool read_only);
// A copy of a simple entry, or a value referring to a container entry.
CefRefPtr<CefValue> NodeValue(const Node* node, bool read_only);

// What the handles of binaries, lists and dictionaries share, as CEF's
// CefValueBase does for its own (libcef/common/value_base.h): the data held
// or watched, validity, ownership, the read-only state, identity and
// equality, copies, and how the handle is stored in a container. |Derived|
// is the handle's class, made from a holder and the read-only state.
template <typename Derived, typename CefType, typename Data>
class ValueHandle : public CefType, public LiveObject {
 public:
  // An owner of a copy of |data|, which nothing else holds.
  static CefRefPtr<Derived> NewOwner(std::shared_ptr<Data> data) {
    return new Derived(DataHolder<Data>::Owner(std::move(data)), false);
  }
  // A reference to the entry where |node| is stored.
  static CefRefPtr<Derived> ReferenceTo(const Node& node, bool read_only) {
    return new Derived(
        DataHolder<Data>::Reference(node.template container<Data>()),
        read_only);
  }

  bool IsValid() override { return Lock() != nullptr; }
  bool IsOwned() override { return holder_.is_reference(); }

  bool IsSame(CefRefPtr<CefType> that) override {
    if (that.get() == this)
      return true;
    auto* other = dynamic_cast<ValueHandle*>(that.get());
    std::shared_ptr<Data> data = Lock();
    return other && data && data == other->Lock();
  }

  bool IsEqual(CefRefPtr<CefType> that) override {
    if (that.get() == this)
      return true;
    auto* other = dynamic_cast<ValueHandle*>(that.get());
    if (!other)
      return false;
    std::shared_ptr<Data> data = Lock();
    std::shared_ptr<Data> other_data = other->Lock();
    return data && other_data && DeepEqual(*data, *other_data);
  }

  std::shared_ptr<Data> Lock() const { return holder_.Lock(); }
  bool read_only() const { return read_only_; }

  // A new owner of a deep copy; null when invalid.
  CefRefPtr<Derived> CopyOwned() const {
    std::shared_ptr<Data> data = Lock();
    return data ? NewOwner(DeepCopy(*data)) : nullptr;
  }

  // The node that storing this handle in a container stores: the data
  // itself from an owner, which is invalid after, or a copy from a
  // reference. False when invalid, or when the move would put the data
  // inside itself (|parent| is the receiving container's data).
  bool TakeForContainer(const void* parent, Node* node) {
    std::shared_ptr<Data> data = Lock();
    if (!data)
      return false;
    if (holder_.is_reference()) {
      *node = ContainerNode(DeepCopy(*data));
      return true;
    }
    *node = ContainerNode(data);
    if (Contains(*node, parent))
      return false;
    holder_.TakeOwned();
    return true;
  }

 protected:
  ValueHandle(DataHolder<Data> holder, bool read_only)
      : holder_(std::move(holder)), read_only_(read_only) {}
  ~ValueHandle() override = default;

  // The data when it may be changed, else null.
  std::shared_ptr<Data> Writable() const {
    return read_only_ ? nullptr : Lock();
  }

  DataHolder<Data> holder_;

 private:
  const bool read_only_;
};

// The typed getters and setters of lists and dictionaries, by index or by
// key, over the entry that the container's At and Set find.
template <typename Derived, typename CefType, typename Data, typename Key>
class ContainerHandle : public ValueHandle<Derived, CefType, Data> {
 public:
  using ValueHandle<Derived, CefType, Data>::Lock;
  using ValueHandle<Derived, CefType, Data>::Writable;
  using ValueHandle<Derived, CefType, Data>::read_only;

  bool IsReadOnly() override { return read_only(); }

  size_t GetSize() override {
    std::shared_ptr<Data> data = Lock();
    return data ? data->items.size() : 0;
  }
  bool Clear() override {
    std::shared_ptr<Data> data = Writable();
    if (!data)
      return false;
    data->items.clear();
    return true;
  }

  CefValueType GetType(Key key) override {
    const Node* node = Find(key).node;
    return node ? node->type() : VTYPE_INVALID;
  }
  CefRefPtr<CefValue> GetValue(Key key) override {
    return NodeValue(Find(key).node, read_only());
  }
  bool GetBool(Key key) override { return NodeBool(Find(key).node); }
  int GetInt(Key key) override { return NodeInt(Find(key).node); }
  double GetDouble(Key key) override { return NodeDouble(Find(key).node); }
  CefString GetString(Key key) override { return NodeString(Find(key).node); }
  CefRefPtr<CefBinaryValue> GetBinary(Key key) override {
    return NodeBinary(Find(key).node);
  }
  CefRefPtr<CefDictionaryValue> GetDictionary(Key key) override {
    return NodeDictionary(Find(key).node, read_only());
  }
  CefRefPtr<CefListValue> GetList(Key key) override {
    return NodeList(Find(key).node, read_only());
  }

  bool SetValue(Key key, CefRefPtr<CefValue> value) override;
  bool SetNull(Key key) override { return Set(key, NullNode()) != nullptr; }
  bool SetBool(Key key, bool value) override {
    return Set(key, BoolNode(value)) != nullptr;
  }
  bool SetInt(Key key, int value) override {
    return Set(key, IntNode(value)) != nullptr;
  }
  // Nothing is converted for a read-only or invalid container.
  bool SetDouble(Key key, double value) override {
    return Writable() && Set(key, DoubleNode(value));
  }
  bool SetString(Key key, const CefString& value) override {
    return Writable() && Set(key, StringNode(value));
  }
  bool SetBinary(Key key, CefRefPtr<CefBinaryValue> value) override;
  bool SetDictionary(Key key, CefRefPtr<CefDictionaryValue> value) override;
  bool SetList(Key key, CefRefPtr<CefListValue> value) override;

 protected:
  using ValueHandle<Derived, CefType, Data>::ValueHandle;

  // The entry at |key|, or null.
  virtual const Node* At(const Data* data, Key key) const = 0;
  // Stores |node| at |key|; what it replaces is released, and with it every
  // reference into it. Null when the container may not be changed.
  virtual Node* Set(Key key, Node node) = 0;

 private:
  // The entry at |key|, null when there is none, with its container kept
  // alive while the entry is read.
  struct Entry {
    std::shared_ptr<Data> data;
    const Node* node;
  };
  Entry Find(Key key) const {
    std::shared_ptr<Data> data = Lock();
    const Node* node = At(data.get(), key);
    return {std::move(data), node};
  }

  // Stores the node that |handle| gives for this container.
  template <typename Handle>
  bool SetContainer(Key key, Handle* handle) {
    std::shared_ptr<Data> data = Writable();
    Node node;
    if (!data || !handle || !handle->TakeForContainer(data.get(), &node))
      return false;
    return Set(key, std::move(node)) != nullptr;
  }
};

class BinaryValueImpl
    : public ValueHandle<BinaryValueImpl, CefBinaryValue, BinaryData> {
 public:
  static constexpr CefValueType kType = VTYPE_BINARY;

  // Binaries are never changed once made.
  explicit BinaryValueImpl(DataHolder<BinaryData> holder, bool = true)
      : ValueHandle(std::move(holder), true) {}

  CefRefPtr<CefBinaryValue> Copy() override { return CopyOwned().get(); }
  size_t GetSize() override;
  size_t GetData(void* buffer, size_t buffer_size, size_t data_offset) override;

 private:
  ~BinaryValueImpl() override = default;

  CEFSIM_IMPLEMENT_REFCOUNTING(BinaryValueImpl);
};

class ListValueImpl
    : public ContainerHandle<ListValueImpl, CefListValue, ListData, size_t> {
 public:
  static constexpr CefValueType kType = VTYPE_LIST;

  ListValueImpl(DataHolder<ListData> holder, bool read_only)
      : ContainerHandle(std::move(holder), read_only) {}

  CefRefPtr<CefListValue> Copy() override { return CopyOwned().get(); }
  bool SetSize(size_t size) override;
  bool Remove(size_t index) override;

  // The data of an owner, taken out: the handle is invalid after.
  std::shared_ptr<ListData> TakeData();

 private:
  ~ListValueImpl() override = default;

  const Node* At(const ListData* data, size_t index) const override;
  // Pads with nulls up to |index|.
  Node* Set(size_t index, Node node) override;

  CEFSIM_IMPLEMENT_REFCOUNTING(ListValueImpl);
};

class DictionaryValueImpl : public ContainerHandle<DictionaryValueImpl,
                                                   CefDictionaryValue,
                                                   DictionaryData,
                                                   const CefString&> {
 public:
  static constexpr CefValueType kType = VTYPE_DICTIONARY;

  DictionaryValueImpl(DataHolder<DictionaryData> holder, bool read_only)
      : ContainerHandle(std::move(holder), read_only) {}

  CefRefPtr<CefDictionaryValue> Copy(bool exclude_empty_children) override;
  bool HasKey(const CefString& key) override;
  bool GetKeys(KeyList& keys) override;
  bool Remove(const CefString& key) override;

 private:
  ~DictionaryValueImpl() override = default;

  const Node* At(const DictionaryData* data,
                 const CefString& key) const override;
  Node* Set(const CefString& key, Node node) override;

  CEFSIM_IMPLEMENT_REFCOUNTING(DictionaryValueImpl);
};

// A simple value of its own, or one container handle.
class ValueImpl : public CefValue, public LiveObject {
 public:
  // |simple| holds no container.
  explicit ValueImpl(Node simple);
  // |handle| is a binary, list or dictionary handle, or null.
  template <typename T>
  explicit ValueImpl(CefRefPtr<T> handle) {
    SetHandle(handle.get());
  }

  bool IsValid() override;
  bool IsOwned() override;
  bool IsReadOnly() override;
  bool IsSame(CefRefPtr<CefValue> that) override;
  bool IsEqual(CefRefPtr<CefValue> that) override;
  CefRefPtr<CefValue> Copy() override;

  CefValueType GetType() override;
  bool GetBool() override;
  int GetInt() override;
  double GetDouble() override;
  CefString GetString() override;
  CefRefPtr<CefBinaryValue> GetBinary() override;
  CefRefPtr<CefDictionaryValue> GetDictionary() override;
  CefRefPtr<CefListValue> GetList() override;

  bool SetNull() override;
  bool SetBool(bool value) override;
  bool SetInt(int value) override;
  bool SetDouble(double value) override;
  bool SetString(const CefString& value) override;
  bool SetBinary(CefRefPtr<CefBinaryValue> value) override;
  bool SetDictionary(CefRefPtr<CefDictionaryValue> value) override;
  bool SetList(CefRefPtr<CefListValue> value) override;

  // For a parent's SetValue: the node to store, a copy of a simple value or
  // the container as its own setter would store it. False when invalid or
  // when the move would make a cycle.
  bool TakeForContainer(const void* parent, Node* node);
  // Once the parent has stored that node: a container is then referred to
  // where it is stored, as in CEF.
  void ReferTo(const Node& stored, bool read_only);

 private:
  ~ValueImpl() override = default;

  using HandleVariant = std::variant<std::monostate,
                                     CefRefPtr<BinaryValueImpl>,
                                     CefRefPtr<ListValueImpl>,
                                     CefRefPtr<DictionaryValueImpl>>;

  // held(handle) with the container handle, or simple() when there is
  // none: the one place where the kinds of handle part ways.
  template <typename Simple, typename Held>
  auto Dispatch(Simple simple, Held held) const {
    using Result = decltype(simple());
    return std::visit(
        Overloaded{[&](std::monostate) -> Result { return simple(); },
                   [&](const auto& handle) -> Result { return held(handle); }},
        handle_);
  }
  // False when |that| is not a value of this one's type; else simple() of
  // both simple values, or held() of both handles.
  template <typename Simple, typename Held>
  bool Compare(CefRefPtr<CefValue> that, Simple simple, Held held) {
    auto* other = dynamic_cast<ValueImpl*>(that.get());
    if (!other || other->GetType() != GetType())
      return false;
    return Dispatch([&] { return simple(simple_, other->simple_); },
                    [&](const auto& handle) {
                      using T = std::decay_t<decltype(handle)>;
                      return held(handle, std::get<T>(other->handle_));
                    });
  }
  // The handle when it is a |T|, else null.
  template <typename T>
  T* Held() const {
    const auto* handle = std::get_if<CefRefPtr<T>>(&handle_);
    return handle ? handle->get() : nullptr;
  }

  void SetSimple(Node node);
  // |handle| may be null: the value then has no type, as in CEF.
  template <typename T>
  void SetHandle(T* handle) {
    SetSimple(InvalidNode());
    if (handle)
      handle_ = CefRefPtr<T>(handle);
  }

  Node simple_;
  HandleVariant handle_;

  CEFSIM_IMPLEMENT_REFCOUNTING(ValueImpl);
};

// An owner of a new, empty list.
CefRefPtr<ListValueImpl> NewList();

template <typename Derived, typename CefType, typename Data, typename Key>
bool ContainerHandle<Derived, CefType, Data, Key>::SetValue(
    Key key,
    CefRefPtr<CefValue> value) {
  std::shared_ptr<Data> data = Writable();
  auto* source = dynamic_cast<ValueImpl*>(value.get());
  Node node;
  if (!data || !source || !source->TakeForContainer(data.get(), &node))
    return false;
  source->ReferTo(*Set(key, std::move(node)), false);
  return true;
}

template <typename Derived, typename CefType, typename Data, typename Key>
bool ContainerHandle<Derived, CefType, Data, Key>::SetBinary(
    Key key,
    CefRefPtr<CefBinaryValue> value) {
  return SetContainer(key, dynamic_cast<BinaryValueImpl*>(value.get()));
}

template <typename Derived, typename CefType, typename Data, typename Key>
bool ContainerHandle<Derived, CefType, Data, Key>::SetDictionary(
    Key key,
    CefRefPtr<CefDictionaryValue> value) {
  return SetContainer(key, dynamic_cast<DictionaryValueImpl*>(value.get()));
}

template <typename Derived, typename CefType, typename Data, typename Key>
bool ContainerHandle<Derived, CefType, Data, Key>::SetList(
    Key key,
    CefRefPtr<CefListValue> value) {
  return SetContainer(key, dynamic_cast<ListValueImpl*>(value.get()));
}

}  // namespace internal
}  // namespace cefsim

#endif  // CEFSIM_COMMON_VALUES_IMPL_H_
