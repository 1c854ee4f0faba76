// CefDictionaryValue: keys are kept in UTF-8 and listed in byte order.
#include "cefsim/src/common/utf.h"
#include "cefsim/src/common/values_impl.h"

namespace cefsim {
namespace internal {

// The holder either owns the dictionary or refers to one stored in a container. Entries are
// reached through Lock(), directly or by way of Writable(), and a null from it means the handle is
// no longer valid, so such calls give an empty result.
DictionaryValueImpl::DictionaryValueImpl(DataHolder<DictionaryData> holder,
                                         bool read_only)
    : holder_(std::move(holder)), read_only_(read_only) {}

bool DictionaryValueImpl::IsValid() {
  return Lock() != nullptr;
}

// True means that a container owns the data and this handle only refers to it. It is false for the
// result of Create() or Copy().
bool DictionaryValueImpl::IsOwned() {
  return holder_.is_reference();
}

bool DictionaryValueImpl::IsReadOnly() {
  return read_only_;
}

bool DictionaryValueImpl::IsSame(CefRefPtr<CefDictionaryValue> that) {
  if (that.get() == this)
    return true;
  auto* other = dynamic_cast<DictionaryValueImpl*>(that.get());
  // Two handle objects may stand for one dictionary, so the data pointers are compared. The test
  // on data keeps two invalid handles, both null here, from counting as the same.
  std::shared_ptr<DictionaryData> data = Lock();
  return other && data && data == other->Lock();
}

bool DictionaryValueImpl::IsEqual(CefRefPtr<CefDictionaryValue> that) {
  if (that.get() == this)
    return true;
  auto* other = dynamic_cast<DictionaryValueImpl*>(that.get());
  if (!other)
    return false;
  std::shared_ptr<DictionaryData> data = Lock();
  std::shared_ptr<DictionaryData> other_data = other->Lock();
  return data && other_data && DeepEqual(*data, *other_data);
}

CefRefPtr<CefDictionaryValue> DictionaryValueImpl::Copy(
    bool exclude_empty_children) {
  std::shared_ptr<DictionaryData> data = Lock();
  if (!data)
    return nullptr;
  // The copy owns its data and is writable, even if this handle is read-only or a reference.
  return new DictionaryValueImpl(
      DataHolder<DictionaryData>::Owner(
          exclude_empty_children ? CopyWithoutEmptyDictionaries(*data)
                                 : DeepCopy(*data)),
      false);
}

size_t DictionaryValueImpl::GetSize() {
  std::shared_ptr<DictionaryData> data = Lock();
  return data ? data->items.size() : 0;
}

bool DictionaryValueImpl::Clear() {
  std::shared_ptr<DictionaryData> data = Writable();
  if (!data)
    return false;
  data->items.clear();
  return true;
}

bool DictionaryValueImpl::HasKey(const CefString& key) {
  std::shared_ptr<DictionaryData> data = Lock();
  // A key that holds a null value is present: GetType gives VTYPE_NULL for it, but VTYPE_INVALID
  // for a missing key.
  return At(data.get(), key) != nullptr;
}

bool DictionaryValueImpl::GetKeys(KeyList& keys) {
  std::shared_ptr<DictionaryData> data = Lock();
  // False tells an invalid handle from an empty dictionary, which adds no keys but returns true.
  if (!data)
    return false;
  for (const auto& entry : data->items)
    keys.push_back(FromUtf8(entry.first));
  return true;
}

bool DictionaryValueImpl::Remove(const CefString& key) {
  std::shared_ptr<DictionaryData> data = Writable();
  return data && data->items.erase(ToUtf8(key)) > 0;
}

CefValueType DictionaryValueImpl::GetType(const CefString& key) {
  std::shared_ptr<DictionaryData> data = Lock();
  const Node* node = At(data.get(), key);
  return node ? node->type() : VTYPE_INVALID;
}

CefRefPtr<CefValue> DictionaryValueImpl::GetValue(const CefString& key) {
  // The local pointer keeps the data alive while the node is read, since At returns a pointer into
  // it. The other getters rely on this too.
  std::shared_ptr<DictionaryData> data = Lock();
  return NodeValue(At(data.get(), key), read_only_);
}

bool DictionaryValueImpl::GetBool(const CefString& key) {
  std::shared_ptr<DictionaryData> data = Lock();
  return NodeBool(At(data.get(), key));
}

int DictionaryValueImpl::GetInt(const CefString& key) {
  std::shared_ptr<DictionaryData> data = Lock();
  return NodeInt(At(data.get(), key));
}

double DictionaryValueImpl::GetDouble(const CefString& key) {
  std::shared_ptr<DictionaryData> data = Lock();
  return NodeDouble(At(data.get(), key));
}

CefString DictionaryValueImpl::GetString(const CefString& key) {
  std::shared_ptr<DictionaryData> data = Lock();
  return NodeString(At(data.get(), key));
}

CefRefPtr<CefBinaryValue> DictionaryValueImpl::GetBinary(const CefString& key) {
  std::shared_ptr<DictionaryData> data = Lock();
  return NodeBinary(At(data.get(), key));
}

CefRefPtr<CefDictionaryValue> DictionaryValueImpl::GetDictionary(
    const CefString& key) {
  std::shared_ptr<DictionaryData> data = Lock();
  // The child handle takes over the read-only flag, so a read-only dictionary cannot be changed
  // through its children.
  return NodeDictionary(At(data.get(), key), read_only_);
}

CefRefPtr<CefListValue> DictionaryValueImpl::GetList(const CefString& key) {
  std::shared_ptr<DictionaryData> data = Lock();
  return NodeList(At(data.get(), key), read_only_);
}

bool DictionaryValueImpl::SetValue(const CefString& key,
                                   CefRefPtr<CefValue> value) {
  std::shared_ptr<DictionaryData> data = Writable();
  auto* source = dynamic_cast<ValueImpl*>(value.get());
  Node node;
  // Writability is tested first, because TakeForContainer may take the data away from the caller's
  // handle, and a refused write must leave that handle as it was.
  if (!data || !source || !source->TakeForContainer(data.get(), &node))
    return false;
  // The stored container now belongs to this dictionary, so the value is made to refer to it. The
  // result of Set is used unchecked, which relies on the Writable() test above.
  source->ReferTo(*Set(key, std::move(node)), false);
  return true;
}

bool DictionaryValueImpl::SetNull(const CefString& key) {
  return Set(key, NullNode()) != nullptr;
}

bool DictionaryValueImpl::SetBool(const CefString& key, bool value) {
  return Set(key, BoolNode(value)) != nullptr;
}

bool DictionaryValueImpl::SetInt(const CefString& key, int value) {
  return Set(key, IntNode(value)) != nullptr;
}

bool DictionaryValueImpl::SetDouble(const CefString& key, double value) {
  // Writable() comes before DoubleNode, which aborts on NaN or infinity: through a read-only or
  // invalid handle such a number just gives false.
  return Writable() && Set(key, DoubleNode(value));
}

bool DictionaryValueImpl::SetString(const CefString& key,
                                    const CefString& value) {
  return Writable() && Set(key, StringNode(value));
}

bool DictionaryValueImpl::SetBinary(const CefString& key,
                                    CefRefPtr<CefBinaryValue> value) {
  auto* binary = dynamic_cast<BinaryValueImpl*>(value.get());
  Node node;
  // A binary holds no other values, so it needs no parent to check for cycles.
  if (!Writable() || !binary || !binary->TakeForContainer(&node))
    return false;
  return Set(key, std::move(node)) != nullptr;
}

bool DictionaryValueImpl::SetDictionary(const CefString& key,
                                        CefRefPtr<CefDictionaryValue> value) {
  std::shared_ptr<DictionaryData> data = Writable();
  auto* dictionary = dynamic_cast<DictionaryValueImpl*>(value.get());
  Node node;
  if (!data || !dictionary || !dictionary->TakeForContainer(data.get(), &node))
    return false;
  return Set(key, std::move(node)) != nullptr;
}

bool DictionaryValueImpl::SetList(const CefString& key,
                                  CefRefPtr<CefListValue> value) {
  std::shared_ptr<DictionaryData> data = Writable();
  auto* list = dynamic_cast<ListValueImpl*>(value.get());
  Node node;
  if (!data || !list || !list->TakeForContainer(data.get(), &node))
    return false;
  return Set(key, std::move(node)) != nullptr;
}

// An owner hands over its data without copying. A reference gives a deep copy instead, since its
// data must stay in the container that has it.
bool DictionaryValueImpl::TakeForContainer(const void* parent, Node* node) {
  std::shared_ptr<DictionaryData> data = Lock();
  if (!data)
    return false;
  if (holder_.is_reference()) {
    *node = DictionaryNode(DeepCopy(*data));
    return true;
  }
  *node = DictionaryNode(data);
  // A container stored inside itself would form a cycle of shared pointers that is never freed and
  // that DeepCopy would follow without end. If a holds b, b.SetDictionary("x", a) finds b's data
  // inside a and fails. The test precedes TakeOwned, so a keeps its data.
  if (Contains(*node, parent))
    return false;
  holder_.TakeOwned();
  return true;
}

std::shared_ptr<DictionaryData> DictionaryValueImpl::Writable() const {
  return read_only_ ? nullptr : Lock();
}

// The pointer leads into the map, so it lasts only while the caller holds the data and the entry
// is not erased.
const Node* DictionaryValueImpl::At(const DictionaryData* data,
                                    const CefString& key) const {
  if (!data)
    return nullptr;
  auto it = data->items.find(ToUtf8(key));
  return it == data->items.end() ? nullptr : &it->second;
}

Node* DictionaryValueImpl::Set(const CefString& key, Node node) {
  std::shared_ptr<DictionaryData> data = Writable();
  if (!data)
    return nullptr;
  // The replaced entry goes now, and with it every reference into it.
  Node& slot = data->items[ToUtf8(key)];
  // The node is complete before the old entry goes. Storing GetDictionary("k") back under "k"
  // therefore works: the child is deep-copied first and dropped here.
  slot = std::move(node);
  return &slot;
}

}  // namespace internal
}  // namespace cefsim

CefRefPtr<CefDictionaryValue> CefDictionaryValue::Create() {
  return new cefsim::internal::DictionaryValueImpl(
      cefsim::internal::DataHolder<cefsim::internal::DictionaryData>::Owner(
          std::make_shared<cefsim::internal::DictionaryData>()),
      false);
}
