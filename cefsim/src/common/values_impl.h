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
#ifndef CEFSIM_SRC_COMMON_VALUES_IMPL_H_
#define CEFSIM_SRC_COMMON_VALUES_IMPL_H_

#include <memory>
#include <string>

#include "cefsim/src/common/ref_counted.h"
#include "cefsim/src/common/value_tree.h"
#include "include/cef_values.h"

namespace cefsim {
namespace internal {

class BinaryValueImpl : public CefBinaryValue, public LiveObject {
 public:
  explicit BinaryValueImpl(DataHolder<BinaryData> holder);

  bool IsValid() override;
  bool IsOwned() override;
  bool IsSame(CefRefPtr<CefBinaryValue> that) override;
  bool IsEqual(CefRefPtr<CefBinaryValue> that) override;
  CefRefPtr<CefBinaryValue> Copy() override;
  size_t GetSize() override;
  size_t GetData(void* buffer, size_t buffer_size, size_t data_offset) override;

  std::shared_ptr<BinaryData> Lock() const { return holder_.Lock(); }
  // The node that storing this binary in a container stores: the data itself
  // from an owner, which is invalid after, or a copy. False when invalid.
  bool TakeForContainer(Node* node);

 private:
  ~BinaryValueImpl() override = default;

  DataHolder<BinaryData> holder_;

  CEFSIM_IMPLEMENT_REFCOUNTING(BinaryValueImpl);
};

class ListValueImpl : public CefListValue, public LiveObject {
 public:
  ListValueImpl(DataHolder<ListData> holder, bool read_only);

  bool IsValid() override;
  bool IsOwned() override;
  bool IsReadOnly() override;
  bool IsSame(CefRefPtr<CefListValue> that) override;
  bool IsEqual(CefRefPtr<CefListValue> that) override;
  CefRefPtr<CefListValue> Copy() override;
  bool SetSize(size_t size) override;
  size_t GetSize() override;
  bool Clear() override;
  bool Remove(size_t index) override;

  CefValueType GetType(size_t index) override;
  CefRefPtr<CefValue> GetValue(size_t index) override;
  bool GetBool(size_t index) override;
  int GetInt(size_t index) override;
  double GetDouble(size_t index) override;
  CefString GetString(size_t index) override;
  CefRefPtr<CefBinaryValue> GetBinary(size_t index) override;
  CefRefPtr<CefDictionaryValue> GetDictionary(size_t index) override;
  CefRefPtr<CefListValue> GetList(size_t index) override;

  bool SetValue(size_t index, CefRefPtr<CefValue> value) override;
  bool SetNull(size_t index) override;
  bool SetBool(size_t index, bool value) override;
  bool SetInt(size_t index, int value) override;
  bool SetDouble(size_t index, double value) override;
  bool SetString(size_t index, const CefString& value) override;
  bool SetBinary(size_t index, CefRefPtr<CefBinaryValue> value) override;
  bool SetDictionary(size_t index,
                     CefRefPtr<CefDictionaryValue> value) override;
  bool SetList(size_t index, CefRefPtr<CefListValue> value) override;

  std::shared_ptr<ListData> Lock() const { return holder_.Lock(); }
  // As BinaryValueImpl::TakeForContainer; a move that would put the list
  // inside itself (|parent| is the receiving container's data) fails too.
  bool TakeForContainer(const void* parent, Node* node);
  // The data of an owner, taken out: the handle is invalid after.
  std::shared_ptr<ListData> TakeData();

 private:
  ~ListValueImpl() override = default;

  // The data when it may be changed, else null.
  std::shared_ptr<ListData> Writable() const;
  const Node* At(const ListData* data, size_t index) const;
  // Stores |node| at |index|, padding with nulls; what it replaces is
  // released.
  Node* Set(size_t index, Node node);

  DataHolder<ListData> holder_;
  const bool read_only_;

  CEFSIM_IMPLEMENT_REFCOUNTING(ListValueImpl);
};

class DictionaryValueImpl : public CefDictionaryValue, public LiveObject {
 public:
  DictionaryValueImpl(DataHolder<DictionaryData> holder, bool read_only);

  bool IsValid() override;
  bool IsOwned() override;
  bool IsReadOnly() override;
  bool IsSame(CefRefPtr<CefDictionaryValue> that) override;
  bool IsEqual(CefRefPtr<CefDictionaryValue> that) override;
  CefRefPtr<CefDictionaryValue> Copy(bool exclude_empty_children) override;
  size_t GetSize() override;
  bool Clear() override;
  bool HasKey(const CefString& key) override;
  bool GetKeys(KeyList& keys) override;
  bool Remove(const CefString& key) override;

  CefValueType GetType(const CefString& key) override;
  CefRefPtr<CefValue> GetValue(const CefString& key) override;
  bool GetBool(const CefString& key) override;
  int GetInt(const CefString& key) override;
  double GetDouble(const CefString& key) override;
  CefString GetString(const CefString& key) override;
  CefRefPtr<CefBinaryValue> GetBinary(const CefString& key) override;
  CefRefPtr<CefDictionaryValue> GetDictionary(const CefString& key) override;
  CefRefPtr<CefListValue> GetList(const CefString& key) override;

  bool SetValue(const CefString& key, CefRefPtr<CefValue> value) override;
  bool SetNull(const CefString& key) override;
  bool SetBool(const CefString& key, bool value) override;
  bool SetInt(const CefString& key, int value) override;
  bool SetDouble(const CefString& key, double value) override;
  bool SetString(const CefString& key, const CefString& value) override;
  bool SetBinary(const CefString& key,
                 CefRefPtr<CefBinaryValue> value) override;
  bool SetDictionary(const CefString& key,
                     CefRefPtr<CefDictionaryValue> value) override;
  bool SetList(const CefString& key, CefRefPtr<CefListValue> value) override;

  std::shared_ptr<DictionaryData> Lock() const { return holder_.Lock(); }
  // As ListValueImpl::TakeForContainer.
  bool TakeForContainer(const void* parent, Node* node);

 private:
  ~DictionaryValueImpl() override = default;

  std::shared_ptr<DictionaryData> Writable() const;
  const Node* At(const DictionaryData* data, const CefString& key) const;
  Node* Set(const CefString& key, Node node);

  DataHolder<DictionaryData> holder_;
  const bool read_only_;

  CEFSIM_IMPLEMENT_REFCOUNTING(DictionaryValueImpl);
};

// A simple value of its own, or one container handle.
class ValueImpl : public CefValue, public LiveObject {
 public:
  // |simple| holds no container.
  explicit ValueImpl(Node simple);
  explicit ValueImpl(CefRefPtr<BinaryValueImpl> binary);
  explicit ValueImpl(CefRefPtr<ListValueImpl> list);
  explicit ValueImpl(CefRefPtr<DictionaryValueImpl> dictionary);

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

  void SetSimple(Node node);

  Node simple_;
  CefRefPtr<BinaryValueImpl> binary_;
  CefRefPtr<ListValueImpl> list_;
  CefRefPtr<DictionaryValueImpl> dictionary_;

  CEFSIM_IMPLEMENT_REFCOUNTING(ValueImpl);
};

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

// An owner of a new, empty list.
CefRefPtr<ListValueImpl> NewList();

}  // namespace internal
}  // namespace cefsim

#endif  // CEFSIM_SRC_COMMON_VALUES_IMPL_H_
