// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// CefV8Value over V8, as CEF 108 has it: the kind is fixed when the value is
// made; primitives keep their data in C++, objects hold a V8 handle that is
// valid while the context they were made in lives.
#ifndef CEFSIM_ENGINE_V8_VALUE_IMPL_H_
#define CEFSIM_ENGINE_V8_VALUE_IMPL_H_

#include <v8.h>

#include <memory>

#include "cefsim/common/ref_counted.h"
#include "cefsim/engine/engine.h"
#include "cefsim/engine/wrapper_layer.h"
#include "include/cef_v8.h"

namespace cefsim {
namespace internal {

class V8ValueImpl : public CefV8Value, public LiveObject, public EngineHandle {
 public:
  enum class Kind {
    kInvalid,  // Symbols and big integers: CEF gives them no kind.
    kUndefined,
    kNull,
    kBool,
    kInt,
    kUInt,
    kDouble,
    kDate,
    kString,
    kObject,
  };

  static CefRefPtr<V8ValueImpl> MakeUndefined();
  static CefRefPtr<V8ValueImpl> MakeNull();
  static CefRefPtr<V8ValueImpl> MakeBool(bool value);
  static CefRefPtr<V8ValueImpl> MakeInt(int32 value);
  static CefRefPtr<V8ValueImpl> MakeUInt(uint32 value);
  static CefRefPtr<V8ValueImpl> MakeDouble(double value);
  static CefRefPtr<V8ValueImpl> MakeString(const CefString& value);
  // |value| classified as CEF does; an object belongs to the context that is
  // current now.
  static CefRefPtr<V8ValueImpl> FromV8(v8::Local<v8::Context> context,
                                       v8::Local<v8::Value> value,
                                       bool user_created = false);

  // The value as V8 sees it; empty when it is not valid. Needs a context for
  // dates.
  v8::Local<v8::Value> ToV8(v8::Isolate* isolate);

  bool IsValid() override;
  bool IsUndefined() override;
  bool IsNull() override;
  bool IsBool() override;
  bool IsInt() override;
  bool IsUInt() override;
  bool IsDouble() override;
  bool IsDate() override;
  bool IsString() override;
  bool IsObject() override;
  bool IsArray() override;
  bool IsArrayBuffer() override;
  bool IsFunction() override;
  bool IsPromise() override;
  bool IsSame(CefRefPtr<CefV8Value> that) override;

  bool GetBoolValue() override;
  int32 GetIntValue() override;
  uint32 GetUIntValue() override;
  double GetDoubleValue() override;
  CefString GetStringValue() override;

  bool IsUserCreated() override;
  bool HasException() override;
  CefRefPtr<CefV8Exception> GetException() override;
  bool ClearException() override;
  bool WillRethrowExceptions() override;
  bool SetRethrowExceptions(bool rethrow) override;

  bool HasValue(const CefString& key) override;
  bool HasValue(int index) override;
  bool DeleteValue(const CefString& key) override;
  bool DeleteValue(int index) override;
  CefRefPtr<CefV8Value> GetValue(const CefString& key) override;
  CefRefPtr<CefV8Value> GetValue(int index) override;
  bool SetValue(const CefString& key,
                CefRefPtr<CefV8Value> value,
                PropertyAttribute attribute) override;
  bool SetValue(int index, CefRefPtr<CefV8Value> value) override;
  bool GetKeys(std::vector<CefString>& keys) override;

  int GetArrayLength() override;

  CefString GetFunctionName() override;
  CefRefPtr<CefV8Handler> GetFunctionHandler() override;
  CefRefPtr<CefV8Value> ExecuteFunction(
      CefRefPtr<CefV8Value> object,
      const CefV8ValueList& arguments) override;
  CefRefPtr<CefV8Value> ExecuteFunctionWithContext(
      CefRefPtr<CefV8Context> context,
      CefRefPtr<CefV8Value> object,
      const CefV8ValueList& arguments) override;

  // EngineHandle:
  void OnEngineStopped() override;
  void OnContextReleased(const ContextState* state) override;

 private:
  explicit V8ValueImpl(Kind kind);
  ~V8ValueImpl() override;

  // The object of a valid kObject value; empty otherwise.
  v8::Local<v8::Object> Object(v8::Isolate* isolate);
  // |test| of V8's answered for a valid object; false for anything else.
  bool ObjectIs(bool (v8::Value::*test)() const);
  // Keeps what a verbose TryCatch caught on this value, as CEF does; true
  // when something was caught.
  bool HasCaught(v8::Local<v8::Context> context, v8::TryCatch& try_catch);

  const Kind kind_;
  bool bool_value_ = false;
  int32 int_value_ = 0;
  uint32 uint_value_ = 0;
  double double_value_ = 0;  // Also a date's time value.
  CefString string_value_;
  v8::Global<v8::Value> handle_;  // For kObject.
  std::shared_ptr<ContextState> state_;
  bool user_created_ = false;
  bool rethrow_exceptions_ = false;
  CefRefPtr<CefV8Exception> last_exception_;
  // Every value is made to be handed to the application.
  CrossingWrappers wrappers_;

  CEFSIM_IMPLEMENT_REFCOUNTING(V8ValueImpl);
};

V8ValueImpl* AsValueImpl(const CefRefPtr<CefV8Value>& value);

}  // namespace internal
}  // namespace cefsim

#endif  // CEFSIM_ENGINE_V8_VALUE_IMPL_H_
