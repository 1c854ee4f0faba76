// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "v8helpers/value_conversion.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "include/base/cef_logging.h"

namespace V8Helpers {

namespace {

// The arrays being converted, outermost first: what a nested array is checked
// against for cycles, and whose size is the current depth. The callers up the
// stack hold a reference to each, so the path holds none.
typedef std::vector<CefV8Value*> ArrayPath;

// Where a converted value goes: the result value itself, or straight into a
// slot of the parent list, which saves a CefValue per array element. A value
// left without a setter reads as null either way.
class ValueSlot {
 public:
  explicit ValueSlot(CefValue* value) : value_(value) {}
  void SetBool(bool flag) { value_->SetBool(flag); }
  void SetDouble(double number) { value_->SetDouble(number); }
  void SetInt(int number) { value_->SetInt(number); }
  void SetNull() { value_->SetNull(); }
  void SetString(const CefString& text) { value_->SetString(text); }
  void SetList(CefRefPtr<CefListValue> list) {
    value_->SetList(std::move(list));
  }
  void LeaveUnset() {}

 private:
  CefValue* const value_;
};

class ListSlot {
 public:
  ListSlot(CefListValue* list, size_t index) : list_(list), index_(index) {}
  void SetBool(bool flag) { list_->SetBool(index_, flag); }
  void SetDouble(double number) { list_->SetDouble(index_, number); }
  void SetInt(int number) { list_->SetInt(index_, number); }
  void SetNull() { list_->SetNull(index_); }
  void SetString(const CefString& text) { list_->SetString(index_, text); }
  // Moves |list| in: the handle is invalid after.
  void SetList(CefRefPtr<CefListValue> list) {
    list_->SetList(index_, std::move(list));
  }
  // The element still takes its index, also at the end of the list.
  void LeaveUnset() { list_->SetNull(index_); }

 private:
  CefListValue* const list_;
  const size_t index_;
};

template <typename Slot>
void Convert(const CefRefPtr<CefV8Value>& value,
             ArrayPath& path,
             EventBudget& budget,
             Slot slot);

bool IsOnPath(const CefRefPtr<CefV8Value>& array, const ArrayPath& path) {
  for (CefV8Value* outer : path) {
    if (outer->IsSame(array))
      return true;
  }
  return false;
}

// Null when the array cannot be carried whole: its length reads as negative
// (CEF gives lengths from 2^31 up so), or the elements still to read would
// take more than the budget has left. What was taken before that stays
// spent: the budget bounds the reads of the events in progress.
CefRefPtr<CefListValue> ConvertArray(const CefRefPtr<CefV8Value>& array,
                                     ArrayPath& path,
                                     EventBudget& budget) {
  CefRefPtr<CefListValue> list = CefListValue::Create();
  path.push_back(array.get());
  bool whole = true;
  // The length is read before every element: getters may change it.
  for (int index = 0;; ++index) {
    const int length = array->GetArrayLength();
    if (length < 0 ||
        (length > index && !budget.CanTakeElements(length - index))) {
      whole = false;
      break;
    }
    if (index >= length)
      break;
    budget.TakeElements(1);
    CefRefPtr<CefV8Value> element = array->GetValue(index);
    if (element)
      Convert(element, path, budget, ListSlot(list.get(), index));
    else
      list->SetNull(index);  // The read threw.
  }
  path.pop_back();
  if (!whole)
    return nullptr;
  return list;
}

template <typename Slot>
void StoreArray(const CefRefPtr<CefV8Value>& array,
                ArrayPath& path,
                EventBudget& budget,
                Slot slot) {
  if (path.size() >= static_cast<size_t>(bridge_bounds::kMaxArrayDepth) ||
      IsOnPath(array, path)) {
    slot.SetNull();
    return;
  }
  CefRefPtr<CefListValue> list = ConvertArray(array, path, budget);
  if (list)
    slot.SetList(std::move(list));
  else
    slot.SetNull();
}

// JSON has no NaN or infinities either, and CEF's values have no room for
// them: SetDouble would store 0 (and stop a debug build).
template <typename Slot>
void StoreDouble(double number, Slot slot) {
  if (std::isfinite(number))
    slot.SetDouble(number);
  else
    slot.SetNull();
}

template <typename Slot>
void StoreUInt(uint32 number, Slot slot) {
  // Above the int range the number is kept exactly as a double instead of
  // wrapping to a negative int.
  if (number <= static_cast<uint32>(std::numeric_limits<int32_t>::max()))
    slot.SetInt(static_cast<int>(number));
  else
    slot.SetDouble(static_cast<double>(number));
}

// CEF's API gives no string's size before its UTF-16 copy: a string past
// the budget costs that copy for as long as it is measured, and no more.
template <typename Slot>
void StoreString(const CefRefPtr<CefV8Value>& value,
                 EventBudget& budget,
                 Slot slot) {
  const CefString text = value->GetStringValue();
  // Every unit takes a byte at least: a string longer than what is left is
  // refused without being measured.
  if (text.length() <= budget.bytes && budget.TakeBytes(Utf8Size(text))) {
    // CEF keeps strings in UTF-8: a lone surrogate becomes U+FFFD there.
    slot.SetString(text);
  } else {
    slot.SetNull();
  }
}

template <typename Slot>
void Convert(const CefRefPtr<CefV8Value>& value,
             ArrayPath& path,
             EventBudget& budget,
             Slot slot) {
  // Order matters: CEF answers IsDouble for every number, IsInt and IsUInt
  // for both integer kinds.
  if (value->IsBool()) {
    slot.SetBool(value->GetBoolValue());
  } else if (value->IsDouble()) {
    StoreDouble(value->GetDoubleValue(), slot);
  } else if (value->IsInt()) {
    slot.SetInt(value->GetIntValue());
  } else if (value->IsNull()) {
    slot.SetNull();
  } else if (value->IsString()) {
    StoreString(value, budget, slot);
  } else if (value->IsUInt()) {
    StoreUInt(value->GetUIntValue(), slot);
  } else if (value->IsArray()) {
    StoreArray(value, path, budget, slot);
  } else {
    slot.LeaveUnset();
  }
}

}  // namespace

CefRefPtr<CefValue> ToCefValue(CefRefPtr<CefV8Value> value) {
  DCHECK(value);
  CefRefPtr<CefValue> result = CefValue::Create();
  ArrayPath path;
  ScopedEventBudget budget;
  Convert(value, path, budget.budget(), ValueSlot(result.get()));
  return result;
}

void StoreAsCefValue(const CefRefPtr<CefV8Value>& value,
                     const CefRefPtr<CefListValue>& list,
                     size_t index,
                     EventBudget& budget) {
  DCHECK(value);
  DCHECK(list);
  ArrayPath path;
  Convert(value, path, budget, ListSlot(list.get(), index));
}

}  // namespace V8Helpers
