// Implementations of the CEF value handles over value_tree.h.
//
// Ownership follows CEF: a container handed to a container setter
// (SetList, SetDictionary, SetBinary) moves in and the handle becomes invalid,
// unless the handle is already owned by another container, in which case the
// data is copied. CefValue::SetX and the SetValue setters reference complex
// data instead. Handles returned by container getters are owned.
#ifndef CEFSIM_SRC_COMMON_VALUES_IMPL_H_
#define CEFSIM_SRC_COMMON_VALUES_IMPL_H_

#include <memory>

#include "cefsim/src/common/ref_counted.h"
#include "cefsim/src/common/value_tree.h"
#include "include/cef_values.h"

namespace cefsim {
namespace internal {

class BinaryValueImpl : public CefBinaryValue, public LiveObject {
 public:
  BinaryValueImpl(std::shared_ptr<BinaryData> data, bool owned);

  bool IsValid() override;
  bool IsOwned() override;
  bool IsSame(CefRefPtr<CefBinaryValue> that) override;
  bool IsEqual(CefRefPtr<CefBinaryValue> that) override;
  CefRefPtr<CefBinaryValue> Copy() override;
  size_t GetSize() override;
  size_t GetData(void* buffer, size_t buffer_size, size_t data_offset) override;

  const std::shared_ptr<BinaryData>& data() const { return data_; }
  // Hands the data to a container: copied when owned elsewhere, else moved
  // out of this handle. Null when the handle is invalid.
  std::shared_ptr<BinaryData> TakeForContainer();

 private:
  ~BinaryValueImpl() override = default;

  std::shared_ptr<BinaryData> data_;
  bool owned_;

  CEFSIM_IMPLEMENT_REFCOUNTING(BinaryValueImpl);
};

class ListValueImpl : public CefListValue, public LiveObject {
 public:
  ListValueImpl(std::shared_ptr<ListData> data, bool owned);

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

  const std::shared_ptr<ListData>& data() const { return data_; }
  std::shared_ptr<ListData> TakeForContainer();

 private:
  ~ListValueImpl() override = default;

  const Node* At(size_t index) const;
  bool Set(size_t index, Node node);

  std::shared_ptr<ListData> data_;
  bool owned_;

  CEFSIM_IMPLEMENT_REFCOUNTING(ListValueImpl);
};

class DictionaryValueImpl : public CefDictionaryValue, public LiveObject {
 public:
  DictionaryValueImpl(std::shared_ptr<DictionaryData> data, bool owned);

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

  const std::shared_ptr<DictionaryData>& data() const { return data_; }
  std::shared_ptr<DictionaryData> TakeForContainer();

 private:
  ~DictionaryValueImpl() override = default;

  const Node* At(const CefString& key) const;
  bool Set(const CefString& key, Node node);

  std::shared_ptr<DictionaryData> data_;
  bool owned_;

  CEFSIM_IMPLEMENT_REFCOUNTING(DictionaryValueImpl);
};

class ValueImpl : public CefValue, public LiveObject {
 public:
  explicit ValueImpl(Node node);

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

  const Node& node() const { return node_; }

 private:
  ~ValueImpl() override = default;

  Node node_;

  CEFSIM_IMPLEMENT_REFCOUNTING(ValueImpl);
};

// Getters shared by lists, dictionaries and values. Doubles read ints too, as
// Chromium's base::Value does.
bool NodeBool(const Node* node);
int NodeInt(const Node* node);
double NodeDouble(const Node* node);
CefString NodeString(const Node* node);
CefRefPtr<CefBinaryValue> NodeBinary(const Node* node);
CefRefPtr<CefDictionaryValue> NodeDictionary(const Node* node);
CefRefPtr<CefListValue> NodeList(const Node* node);

}  // namespace internal
}  // namespace cefsim

#endif  // CEFSIM_SRC_COMMON_VALUES_IMPL_H_
