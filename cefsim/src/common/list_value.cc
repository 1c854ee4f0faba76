// CefListValue: setting past the end pads with nulls.
#include "cefsim/src/common/values_impl.h"

namespace cefsim {
namespace internal {

CefRefPtr<ListValueImpl> NewList() {
  return new ListValueImpl(
      DataHolder<ListData>::Owner(std::make_shared<ListData>()), false);
}

ListValueImpl::ListValueImpl(DataHolder<ListData> holder, bool read_only)
    : holder_(std::move(holder)), read_only_(read_only) {}

bool ListValueImpl::IsValid() {
  return Lock() != nullptr;
}

// A list got from a container gives true, as the container keeps the data; one from Create() or
// Copy() gives false.
bool ListValueImpl::IsOwned() {
  return holder_.is_reference();
}

bool ListValueImpl::IsReadOnly() {
  return read_only_;
}

bool ListValueImpl::IsSame(CefRefPtr<CefListValue> that) {
  if (that.get() == this)
    return true;
  auto* other = dynamic_cast<ListValueImpl*>(that.get());
  std::shared_ptr<ListData> data = Lock();
  // Handles are the same when they share one ListData; equal content in separate lists counts only
  // for IsEqual. Null data never matches, so two different invalid handles give false.
  return other && data && data == other->Lock();
}

bool ListValueImpl::IsEqual(CefRefPtr<CefListValue> that) {
  if (that.get() == this)
    return true;
  auto* other = dynamic_cast<ListValueImpl*>(that.get());
  if (!other)
    return false;
  // Both lists are held in locals, so neither can be freed while DeepEqual walks it.
  std::shared_ptr<ListData> data = Lock();
  std::shared_ptr<ListData> other_data = other->Lock();
  return data && other_data && DeepEqual(*data, *other_data);
}

CefRefPtr<CefListValue> ListValueImpl::Copy() {
  std::shared_ptr<ListData> data = Lock();
  if (!data)
    return nullptr;
  return new ListValueImpl(DataHolder<ListData>::Owner(DeepCopy(*data)), false);
}

bool ListValueImpl::SetSize(size_t size) {
  std::shared_ptr<ListData> data = Writable();
  if (!data)
    return false;
  // Growing adds null entries, and shrinking drops entries from the end. With three entries,
  // SetSize(5) puts nulls at 3 and 4, while SetSize(1) keeps only entry 0.
  data->items.resize(size);
  return true;
}

size_t ListValueImpl::GetSize() {
  std::shared_ptr<ListData> data = Lock();
  return data ? data->items.size() : 0;
}

bool ListValueImpl::Clear() {
  std::shared_ptr<ListData> data = Writable();
  if (!data)
    return false;
  data->items.clear();
  return true;
}

bool ListValueImpl::Remove(size_t index) {
  std::shared_ptr<ListData> data = Writable();
  // An index equal to the size is already out of range. Later entries move down by one: Remove(1)
  // on [a, b, c] leaves c at index 1.
  if (!data || index >= data->items.size())
    return false;
  data->items.erase(data->items.begin() + index);
  return true;
}

CefValueType ListValueImpl::GetType(size_t index) {
  std::shared_ptr<ListData> data = Lock();
  const Node* node = At(data.get(), index);
  // An index past the end gives VTYPE_INVALID, while an entry added as padding gives VTYPE_NULL.
  return node ? node->type() : VTYPE_INVALID;
}

CefRefPtr<CefValue> ListValueImpl::GetValue(size_t index) {
  std::shared_ptr<ListData> data = Lock();
  // A container entry comes back as a handle on the stored data, but a simple entry as a copy, so
  // setting a new number on the returned value leaves the list unchanged.
  return NodeValue(At(data.get(), index), read_only_);
}

bool ListValueImpl::GetBool(size_t index) {
  std::shared_ptr<ListData> data = Lock();
  return NodeBool(At(data.get(), index));
}

int ListValueImpl::GetInt(size_t index) {
  std::shared_ptr<ListData> data = Lock();
  return NodeInt(At(data.get(), index));
}

double ListValueImpl::GetDouble(size_t index) {
  std::shared_ptr<ListData> data = Lock();
  return NodeDouble(At(data.get(), index));
}

CefString ListValueImpl::GetString(size_t index) {
  std::shared_ptr<ListData> data = Lock();
  return NodeString(At(data.get(), index));
}

CefRefPtr<CefBinaryValue> ListValueImpl::GetBinary(size_t index) {
  std::shared_ptr<ListData> data = Lock();
  return NodeBinary(At(data.get(), index));
}

CefRefPtr<CefDictionaryValue> ListValueImpl::GetDictionary(size_t index) {
  std::shared_ptr<ListData> data = Lock();
  return NodeDictionary(At(data.get(), index), read_only_);
}

CefRefPtr<CefListValue> ListValueImpl::GetList(size_t index) {
  std::shared_ptr<ListData> data = Lock();
  return NodeList(At(data.get(), index), read_only_);
}

bool ListValueImpl::SetValue(size_t index, CefRefPtr<CefValue> value) {
  std::shared_ptr<ListData> data = Writable();
  auto* source = dynamic_cast<ValueImpl*>(value.get());
  Node node;
  // The order matters: taking the node may strip the value of its data, so a list that cannot be
  // written must be ruled out before that.
  if (!data || !source || !source->TakeForContainer(data.get(), &node))
    return false;
  // After this, changes made through the value's container handle show up in the list. The handle
  // is writable, as the list itself has just passed the Writable() test.
  source->ReferTo(*Set(index, std::move(node)), false);
  return true;
}

bool ListValueImpl::SetNull(size_t index) {
  return Set(index, NullNode()) != nullptr;
}

bool ListValueImpl::SetBool(size_t index, bool value) {
  return Set(index, BoolNode(value)) != nullptr;
}

bool ListValueImpl::SetInt(size_t index, int value) {
  return Set(index, IntNode(value)) != nullptr;
}

bool ListValueImpl::SetDouble(size_t index, double value) {
  // A non-finite number aborts in DoubleNode, so a list that cannot be written returns false
  // before the node is built.
  return Writable() && Set(index, DoubleNode(value));
}

bool ListValueImpl::SetString(size_t index, const CefString& value) {
  return Writable() && Set(index, StringNode(value));
}

bool ListValueImpl::SetBinary(size_t index, CefRefPtr<CefBinaryValue> value) {
  auto* binary = dynamic_cast<BinaryValueImpl*>(value.get());
  Node node;
  if (!Writable() || !binary || !binary->TakeForContainer(&node))
    return false;
  return Set(index, std::move(node)) != nullptr;
}

bool ListValueImpl::SetDictionary(size_t index,
                                  CefRefPtr<CefDictionaryValue> value) {
  std::shared_ptr<ListData> data = Writable();
  auto* dictionary = dynamic_cast<DictionaryValueImpl*>(value.get());
  Node node;
  // The list's data goes along as the parent, so that a dictionary which already contains this
  // list is refused.
  if (!data || !dictionary || !dictionary->TakeForContainer(data.get(), &node))
    return false;
  return Set(index, std::move(node)) != nullptr;
}

bool ListValueImpl::SetList(size_t index, CefRefPtr<CefListValue> value) {
  std::shared_ptr<ListData> data = Writable();
  auto* list = dynamic_cast<ListValueImpl*>(value.get());
  Node node;
  if (!data || !list || !list->TakeForContainer(data.get(), &node))
    return false;
  return Set(index, std::move(node)) != nullptr;
}

bool ListValueImpl::TakeForContainer(const void* parent, Node* node) {
  std::shared_ptr<ListData> data = Lock();
  if (!data)
    return false;
  // Copying a reference also rules out a cycle, because the new tree shares no container with the
  // old one; hence no Contains test on this path.
  if (holder_.is_reference()) {
    *node = ListNode(DeepCopy(*data));
    return true;
  }
  *node = ListNode(data);
  // For l.SetList(0, l) the node's own data is the parent, so the first comparison in Contains
  // already refuses it, and l still owns its data.
  if (Contains(*node, parent))
    return false;
  holder_.TakeOwned();
  return true;
}

// Gives up the owned data with no copy and no cycle check. A reference gives null, because its
// data belongs to a container.
std::shared_ptr<ListData> ListValueImpl::TakeData() {
  return holder_.is_reference() ? nullptr : holder_.TakeOwned();
}

std::shared_ptr<ListData> ListValueImpl::Writable() const {
  return read_only_ ? nullptr : Lock();
}

const Node* ListValueImpl::At(const ListData* data, size_t index) const {
  if (!data || index >= data->items.size())
    return nullptr;
  return &data->items[index];
}

Node* ListValueImpl::Set(size_t index, Node node) {
  std::shared_ptr<ListData> data = Writable();
  if (!data)
    return nullptr;
  // Setting index 3 in a list of one entry resizes it to four: entries 1 and 2 stay null and entry
  // 3 gets the node.
  if (index >= data->items.size())
    data->items.resize(index + 1);
  // The replaced entry goes now, and with it every reference into it.
  data->items[index] = std::move(node);
  // The address is taken after the resize, which may move the entries, and it holds only until the
  // list next changes size.
  return &data->items[index];
}

}  // namespace internal
}  // namespace cefsim

CefRefPtr<CefListValue> CefListValue::Create() {
  // The temporary from NewList keeps the object alive until the returned pointer has taken its own
  // reference.
  return cefsim::internal::NewList().get();
}
