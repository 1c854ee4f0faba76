// CefV8Value with CEF's semantics over JavaScriptCore values. The kind is fixed
// when the value is made; primitives keep their data in C++ (so they outlive
// their context), dates and objects hold a protected script value.
#ifndef CEFSIM_SRC_V8_VALUE_IMPL_H_
#define CEFSIM_SRC_V8_VALUE_IMPL_H_

#include <JavaScriptCore/JavaScript.h>

#include "cefsim/ref_counted.h"
#include "include/cef_v8.h"
#include "v8_context_impl.h"

namespace cefsim {
namespace internal {

class V8ValueImpl : public CefV8Value, public LiveObject {
 public:
  enum class Kind {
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
  // A value of |context|'s world, classified the way CEF does.
  static CefRefPtr<V8ValueImpl> FromScript(V8ContextImpl* context,
                                           JSValueRef value,
                                           bool user_created = false);

  // The value in |context|'s world; null for an object of another context or
  // of a context that is gone.
  JSValueRef ToScript(V8ContextImpl* context) const;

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

 private:
  explicit V8ValueImpl(Kind kind);
  ~V8ValueImpl() override;

  // The object of a kObject value whose context is alive, else null.
  JSObjectRef LiveJSObject() const;
  // |value| as a script value of this value's context, or null.
  JSValueRef Argument(CefRefPtr<CefV8Value> value) const;

  const Kind kind_;
  bool bool_value_ = false;
  int32 int_value_ = 0;
  uint32 uint_value_ = 0;
  double double_value_ = 0;
  CefString string_value_;
  CefRefPtr<V8ContextImpl> context_;  // For kDate and kObject.
  JSValueRef value_ = nullptr;        // Protected while the world lives.
  bool user_created_ = false;
  bool rethrow_exceptions_ = false;
  CefRefPtr<CefV8Exception> last_exception_;

  CEFSIM_IMPLEMENT_REFCOUNTING(V8ValueImpl);
};

V8ValueImpl* AsValueImpl(const CefRefPtr<CefV8Value>& value);

}  // namespace internal
}  // namespace cefsim

#endif  // CEFSIM_SRC_V8_VALUE_IMPL_H_
