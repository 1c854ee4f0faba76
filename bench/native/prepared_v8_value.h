// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// A script value whose answers are prepared in C++: what the conversion reads
// costs next to nothing, so a conversion over it shows the product's own
// cost and that of the CEF values it builds, without a script engine's.
#ifndef BENCH_NATIVE_PREPARED_V8_VALUE_H_
#define BENCH_NATIVE_PREPARED_V8_VALUE_H_

#include <vector>

#include "bench/native/payload.h"
#include "include/cef_v8.h"

namespace bench {

class PreparedV8Value : public CefV8Value {
 public:
  // Numbers answer as CEF's double kind, the kind real CEF gives a fraction
  // (IsDouble first, so the conversion stops there for any number).
  static CefRefPtr<CefV8Value> FromDatum(const Datum& datum);
  // a = [1]; a = [a, a] repeated |doublings| times: shared, not copied.
  static CefRefPtr<CefV8Value> SharedDag(int doublings);

  bool IsValid() override { return true; }
  bool IsUndefined() override { return false; }
  bool IsNull() override { return kind_ == Datum::Kind::kNull; }
  bool IsBool() override { return kind_ == Datum::Kind::kBool; }
  bool IsInt() override { return false; }
  bool IsUInt() override { return false; }
  bool IsDouble() override { return kind_ == Datum::Kind::kNumber; }
  bool IsDate() override { return false; }
  bool IsString() override { return kind_ == Datum::Kind::kString; }
  bool IsObject() override { return kind_ == Datum::Kind::kList; }
  bool IsArray() override { return kind_ == Datum::Kind::kList; }
  bool IsArrayBuffer() override { return false; }
  bool IsFunction() override { return false; }
  bool IsPromise() override { return false; }
  bool IsSame(CefRefPtr<CefV8Value> that) override {
    return that.get() == this;
  }
  bool GetBoolValue() override { return flag_; }
  int32 GetIntValue() override { return 0; }
  uint32 GetUIntValue() override { return 0; }
  double GetDoubleValue() override { return number_; }
  CefString GetStringValue() override { return text_; }
  bool IsUserCreated() override { return false; }
  bool HasException() override { return false; }
  CefRefPtr<CefV8Exception> GetException() override { return nullptr; }
  bool ClearException() override { return false; }
  bool WillRethrowExceptions() override { return false; }
  bool SetRethrowExceptions(bool) override { return false; }
  bool HasValue(const CefString&) override { return false; }
  bool HasValue(int) override { return false; }
  bool DeleteValue(const CefString&) override { return false; }
  bool DeleteValue(int) override { return false; }
  CefRefPtr<CefV8Value> GetValue(const CefString&) override { return nullptr; }
  CefRefPtr<CefV8Value> GetValue(int index) override {
    return elements_[index];
  }
  bool SetValue(const CefString&,
                CefRefPtr<CefV8Value>,
                PropertyAttribute) override {
    return false;
  }
  bool SetValue(int, CefRefPtr<CefV8Value>) override { return false; }
  bool GetKeys(std::vector<CefString>&) override { return false; }
  int GetArrayLength() override { return static_cast<int>(elements_.size()); }
  CefString GetFunctionName() override { return CefString(); }
  CefRefPtr<CefV8Handler> GetFunctionHandler() override { return nullptr; }
  CefRefPtr<CefV8Value> ExecuteFunction(CefRefPtr<CefV8Value>,
                                        const CefV8ValueList&) override {
    return nullptr;
  }
  CefRefPtr<CefV8Value> ExecuteFunctionWithContext(
      CefRefPtr<CefV8Context>,
      CefRefPtr<CefV8Value>,
      const CefV8ValueList&) override {
    return nullptr;
  }

 private:
  PreparedV8Value() = default;
  ~PreparedV8Value() override = default;

  Datum::Kind kind_ = Datum::Kind::kNull;
  bool flag_ = false;
  double number_ = 0;
  CefString text_;
  std::vector<CefRefPtr<CefV8Value>> elements_;

  IMPLEMENT_REFCOUNTING(PreparedV8Value);
};

}  // namespace bench

#endif  // BENCH_NATIVE_PREPARED_V8_VALUE_H_
