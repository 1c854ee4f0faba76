// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// A scripted CefV8Value: answers only what a test sets and counts what it is
// asked, for conversion paths that real script values never take.
#ifndef TESTS_SUBPROCESS_SUPPORT_FAKE_V8_VALUE_H_
#define TESTS_SUBPROCESS_SUPPORT_FAKE_V8_VALUE_H_

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "include/cef_v8.h"

namespace testing_support {

class FakeV8Value : public CefV8Value {
 public:
  // Kinds it claims; any combination, like real CEF's overlapping tests.
  bool is_bool = false, is_int = false, is_uint = false, is_double = false,
       is_null = false, is_string = false, is_array = false;
  bool bool_value = false;
  int32 int_value = 0;
  uint32 uint_value = 0;
  double double_value = 0;
  CefString string_value;
  // Array elements; a null entry makes GetValue return nullptr.
  std::vector<CefRefPtr<CefV8Value>> elements;
  // When set, GetArrayLength answers this (as CEF's int, negative from 2^31
  // up) and the indexes past |elements| read as |hole|, as the holes of a
  // sparse array read as undefined.
  std::optional<int> array_length;
  CefRefPtr<CefV8Value> hole;

  // How often each operation was called, by name.
  mutable std::map<std::string, int> calls;
  int Calls(const std::string& name) const {
    auto it = calls.find(name);
    return it == calls.end() ? 0 : it->second;
  }

  bool IsValid() override { return Count("IsValid", true); }
  bool IsUndefined() override { return Count("IsUndefined", false); }
  bool IsNull() override { return Count("IsNull", is_null); }
  bool IsBool() override { return Count("IsBool", is_bool); }
  bool IsInt() override { return Count("IsInt", is_int); }
  bool IsUInt() override { return Count("IsUInt", is_uint); }
  bool IsDouble() override { return Count("IsDouble", is_double); }
  bool IsDate() override { return Count("IsDate", false); }
  bool IsString() override { return Count("IsString", is_string); }
  bool IsObject() override { return Count("IsObject", false); }
  bool IsArray() override { return Count("IsArray", is_array); }
  bool IsArrayBuffer() override { return Count("IsArrayBuffer", false); }
  bool IsFunction() override { return Count("IsFunction", false); }
  bool IsPromise() override { return Count("IsPromise", false); }
  bool IsSame(CefRefPtr<CefV8Value> that) override {
    return Count("IsSame", that.get() == this);
  }
  bool GetBoolValue() override { return Count("GetBoolValue", bool_value); }
  int32 GetIntValue() override { return Count("GetIntValue", int_value); }
  uint32 GetUIntValue() override { return Count("GetUIntValue", uint_value); }
  double GetDoubleValue() override {
    return Count("GetDoubleValue", double_value);
  }
  CefString GetStringValue() override {
    return Count("GetStringValue", string_value);
  }
  bool IsUserCreated() override { return Count("IsUserCreated", false); }
  bool HasException() override { return Count("HasException", false); }
  CefRefPtr<CefV8Exception> GetException() override {
    return Count("GetException", CefRefPtr<CefV8Exception>());
  }
  bool ClearException() override { return Count("ClearException", false); }
  bool WillRethrowExceptions() override {
    return Count("WillRethrowExceptions", false);
  }
  bool SetRethrowExceptions(bool) override {
    return Count("SetRethrowExceptions", false);
  }
  bool HasValue(const CefString&) override { return Count("HasKey", false); }
  bool HasValue(int) override { return Count("HasIndex", false); }
  bool DeleteValue(const CefString&) override {
    return Count("DeleteKey", false);
  }
  bool DeleteValue(int) override { return Count("DeleteIndex", false); }
  CefRefPtr<CefV8Value> GetValue(const CefString&) override {
    return Count("GetValueByKey", CefRefPtr<CefV8Value>());
  }
  CefRefPtr<CefV8Value> GetValue(int index) override {
    CefRefPtr<CefV8Value> element;
    if (index >= 0 && index < static_cast<int>(elements.size()))
      element = elements[index];
    else if (index >= 0 && array_length && index < *array_length)
      element = hole;
    return Count("GetValue", element);
  }
  bool SetValue(const CefString&,
                CefRefPtr<CefV8Value>,
                PropertyAttribute) override {
    return Count("SetValueByKey", false);
  }
  bool SetValue(int, CefRefPtr<CefV8Value>) override {
    return Count("SetValueByIndex", false);
  }
  bool GetKeys(std::vector<CefString>&) override {
    return Count("GetKeys", false);
  }
  int GetArrayLength() override {
    return Count("GetArrayLength",
                 array_length.value_or(static_cast<int>(elements.size())));
  }
  CefString GetFunctionName() override {
    return Count("GetFunctionName", CefString());
  }
  CefRefPtr<CefV8Handler> GetFunctionHandler() override {
    return Count("GetFunctionHandler", CefRefPtr<CefV8Handler>());
  }
  CefRefPtr<CefV8Value> ExecuteFunction(CefRefPtr<CefV8Value>,
                                        const CefV8ValueList&) override {
    return Count("ExecuteFunction", CefRefPtr<CefV8Value>());
  }
  CefRefPtr<CefV8Value> ExecuteFunctionWithContext(
      CefRefPtr<CefV8Context>,
      CefRefPtr<CefV8Value>,
      const CefV8ValueList&) override {
    return Count("ExecuteFunctionWithContext", CefRefPtr<CefV8Value>());
  }

 private:
  template <typename T>
  T Count(const char* name, T result) const {
    ++calls[name];
    return result;
  }

  IMPLEMENT_REFCOUNTING(FakeV8Value);
};

}  // namespace testing_support

#endif  // TESTS_SUBPROCESS_SUPPORT_FAKE_V8_VALUE_H_
