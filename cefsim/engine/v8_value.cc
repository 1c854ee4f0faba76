/*
 * Carries script values between CEF callers and V8. Primitives, strings and dates are copied into
 * C++ fields, while other objects keep a persistent handle and the state of a context. FromV8
 * wraps what comes out of V8 and ToV8 unwraps what goes in, and the property and call methods are
 * built on that pair. An object loses its handle when the engine stops or its context is released
 * and is invalid from then on; the copied kinds stay as they were. Operations that report script
 * errors pass through HasCaught, which keeps the latest one on the wrapper.
 */
#include "cefsim/engine/v8_value_impl.h"

#include <vector>

#include "cefsim/engine/v8_context_impl.h"
#include "cefsim/engine/v8_exception_impl.h"
#include "cefsim/engine/v8_function.h"
#include "cefsim/engine/v8_strings.h"
#include "cefsim/renderer/script_forbidden_scope.h"

namespace cefsim {
namespace internal {

// Null for a null reference and also for a CefV8Value of another class, so callers test the result
// before they read fields.
V8ValueImpl* AsValueImpl(const CefRefPtr<CefV8Value>& value) {
  return dynamic_cast<V8ValueImpl*>(value.get());
}

V8ValueImpl::V8ValueImpl(Kind kind) : kind_(kind) {}

V8ValueImpl::~V8ValueImpl() = default;

// Callers may hold this value longer than the engine runs, and a persistent handle must be reset
// while its isolate still exists. The empty handle is what makes IsValid false afterwards, since a
// null state_ alone counts as valid there.
void V8ValueImpl::OnEngineStopped() {
  handle_.Reset();
  state_ = nullptr;
}

// Compares by address, so objects that belong to other contexts keep their handles.
void V8ValueImpl::OnContextReleased(const ContextState* state) {
  if (state_.get() == state)
    handle_.Reset();
}

CefRefPtr<V8ValueImpl> V8ValueImpl::MakeUndefined() {
  return new V8ValueImpl(Kind::kUndefined);
}

CefRefPtr<V8ValueImpl> V8ValueImpl::MakeNull() {
  return new V8ValueImpl(Kind::kNull);
}

CefRefPtr<V8ValueImpl> V8ValueImpl::MakeBool(bool value) {
  CefRefPtr<V8ValueImpl> result = new V8ValueImpl(Kind::kBool);
  result->bool_value_ = value;
  return result;
}

// Fills all three number fields because IsInt, IsUInt and IsDouble all accept this kind and the
// getters read their field without converting. MakeInt(-1) therefore reads as -1, as 4294967295
// unsigned and as -1.0.
CefRefPtr<V8ValueImpl> V8ValueImpl::MakeInt(int32 value) {
  CefRefPtr<V8ValueImpl> result = new V8ValueImpl(Kind::kInt);
  result->int_value_ = value;
  result->uint_value_ = static_cast<uint32>(value);
  result->double_value_ = value;
  return result;
}

// Same three fields as MakeInt, with the signed one wrapping: 3000000000 reads as -1294967296
// through GetIntValue, and unchanged through GetUIntValue and GetDoubleValue.
CefRefPtr<V8ValueImpl> V8ValueImpl::MakeUInt(uint32 value) {
  CefRefPtr<V8ValueImpl> result = new V8ValueImpl(Kind::kUInt);
  result->int_value_ = static_cast<int32>(value);
  result->uint_value_ = value;
  result->double_value_ = value;
  return result;
}

CefRefPtr<V8ValueImpl> V8ValueImpl::MakeDouble(double value) {
  CefRefPtr<V8ValueImpl> result = new V8ValueImpl(Kind::kDouble);
  result->double_value_ = value;
  return result;
}

CefRefPtr<V8ValueImpl> V8ValueImpl::MakeString(const CefString& value) {
  CefRefPtr<V8ValueImpl> result = new V8ValueImpl(Kind::kString);
  result->string_value_ = value;
  return result;
}

// CEF's order of questions; the first yes fixes the kind.
CefRefPtr<V8ValueImpl> V8ValueImpl::FromV8(v8::Local<v8::Context> context,
                                           v8::Local<v8::Value> value,
                                           bool user_created) {
  if (value.IsEmpty() || value->IsUndefined())
    return MakeUndefined();
  if (value->IsNull())
    return MakeNull();
  if (value->IsTrue())
    return MakeBool(true);
  if (value->IsFalse())
    return MakeBool(false);
  // Signed is asked before unsigned, as small positive numbers pass both tests: 5 becomes kInt,
  // 3000000000 becomes kUInt, and 1.5 falls through to kDouble.
  if (value->IsInt32())
    return MakeInt(value.As<v8::Int32>()->Value());
  if (value->IsUint32())
    return MakeUInt(value.As<v8::Uint32>()->Value());
  if (value->IsNumber())
    return MakeDouble(value.As<v8::Number>()->Value());
  // A date is also an object to V8, so this has to come before the object case. Only its time
  // value is copied: later changes to the script's Date do not show here, and ToV8 makes a new
  // Date with its own identity.
  if (value->IsDate()) {
    CefRefPtr<V8ValueImpl> result = new V8ValueImpl(Kind::kDate);
    result->double_value_ = value.As<v8::Date>()->ValueOf();
    return result;
  }
  if (value->IsString()) {
    return MakeString(
        FromV8String(context->GetIsolate(), value.As<v8::String>()));
  }
  // Symbols and BigInts end up here, being neither objects nor any kind tested above.
  if (!value->IsObject())
    return new V8ValueImpl(Kind::kInvalid);
  CefRefPtr<V8ValueImpl> result = new V8ValueImpl(Kind::kObject);
  // Without an engine to attach to, the result stays a kObject with an empty handle, which IsValid
  // reports as invalid. Callers get a wrapper and not null.
  if (!result->AttachToEngine())
    return result;
  v8::Isolate* isolate = context->GetIsolate();
  result->handle_.Reset(isolate, value);
  result->state_ = Engine::Get()->CurrentState();
  result->user_created_ = user_created;
  return result;
}

// An empty Local means the value cannot be converted, and callers must check for it. The returned
// handle lives in the caller's handle scope, so one must be open.
v8::Local<v8::Value> V8ValueImpl::ToV8(v8::Isolate* isolate) {
  switch (kind_) {
    case Kind::kInvalid:
      return v8::Local<v8::Value>();
    case Kind::kUndefined:
      return v8::Undefined(isolate);
    case Kind::kNull:
      return v8::Null(isolate);
    case Kind::kBool:
      return v8::Boolean::New(isolate, bool_value_);
    case Kind::kInt:
      return v8::Int32::New(isolate, int_value_);
    case Kind::kUInt:
      return v8::Integer::NewFromUnsigned(isolate, uint_value_);
    case Kind::kDouble:
      return v8::Number::New(isolate, double_value_);
    case Kind::kDate: {
      // Creating a Date takes a context, unlike the other copied kinds, which need only the
      // isolate. Outside a context a date therefore converts to nothing although IsValid is true.
      if (!isolate->InContext())
        return v8::Local<v8::Value>();
      v8::Local<v8::Value> date;
      if (!v8::Date::New(isolate->GetCurrentContext(), double_value_)
               .ToLocal(&date)) {
        return v8::Local<v8::Value>();
      }
      return date;
    }
    case Kind::kString:
      return ToV8String(isolate, string_value_);
    case Kind::kObject:
      if (!IsValid())
        return v8::Local<v8::Value>();
      return handle_.Get(isolate);
  }
  return v8::Local<v8::Value>();
}

// Empty for every kind but a valid kObject. Dates give empty too, so property operations on a
// kDate value fail.
v8::Local<v8::Object> V8ValueImpl::Object(v8::Isolate* isolate) {
  if (kind_ != Kind::kObject || !IsValid())
    return v8::Local<v8::Object>();
  return handle_.Get(isolate).As<v8::Object>();
}

// Call this once after each V8 operation, even a successful one, since the clean path is what
// clears the previous exception. The exception object is made before ReThrow, while the message is
// still at hand. After a rethrow the exception goes on to the outer handler when |try_catch| is
// destroyed, so callers return at once without using V8 further.
bool V8ValueImpl::HasCaught(v8::Local<v8::Context> context,
                            v8::TryCatch& try_catch) {
  if (!try_catch.HasCaught()) {
    last_exception_ = nullptr;
    return false;
  }
  last_exception_ = MakeException(context, try_catch.Message());
  if (rethrow_exceptions_)
    try_catch.ReThrow();
  return true;
}

bool V8ValueImpl::IsValid() {
  if (kind_ == Kind::kInvalid)
    return false;
  if (kind_ != Kind::kObject)
    return true;
  // Both parts are needed: the handle may be gone, or the context's state may be marked invalid
  // while the handle is still set. With no state recorded, the handle alone decides.
  return !handle_.IsEmpty() && (!state_ || state_->valid);
}

bool V8ValueImpl::IsUndefined() {
  return kind_ == Kind::kUndefined;
}

bool V8ValueImpl::IsNull() {
  return kind_ == Kind::kNull;
}

bool V8ValueImpl::IsBool() {
  return kind_ == Kind::kBool;
}

// Signed and unsigned kinds both count as int, so 3000000000 answers true here although
// GetIntValue wraps it to a negative number.
bool V8ValueImpl::IsInt() {
  return kind_ == Kind::kInt || kind_ == Kind::kUInt;
}

bool V8ValueImpl::IsUInt() {
  return kind_ == Kind::kInt || kind_ == Kind::kUInt;
}

bool V8ValueImpl::IsDouble() {
  return kind_ == Kind::kInt || kind_ == Kind::kUInt || kind_ == Kind::kDouble;
}

bool V8ValueImpl::IsDate() {
  return kind_ == Kind::kDate;
}

bool V8ValueImpl::IsString() {
  return kind_ == Kind::kString;
}

bool V8ValueImpl::IsObject() {
  return kind_ == Kind::kObject;
}

// Runs one of V8's type tests on the held object. It opens its own handle scope and needs no
// entered context; copied kinds, released objects and a stopped engine all give false.
bool V8ValueImpl::ObjectIs(bool (v8::Value::*test)() const) {
  v8::Isolate* isolate = Engine::GetIsolate();
  if (!isolate)
    return false;
  v8::HandleScope handle_scope(isolate);
  v8::Local<v8::Object> object = Object(isolate);
  return !object.IsEmpty() && ((**object).*test)();
}

bool V8ValueImpl::IsArray() {
  return ObjectIs(&v8::Value::IsArray);
}

bool V8ValueImpl::IsArrayBuffer() {
  return ObjectIs(&v8::Value::IsArrayBuffer);
}

bool V8ValueImpl::IsFunction() {
  return ObjectIs(&v8::Value::IsFunction);
}

bool V8ValueImpl::IsPromise() {
  return ObjectIs(&v8::Value::IsPromise);
}

// Kinds must match before contents are compared, so MakeInt(5) and MakeUInt(5) are not the same,
// nor are MakeInt(1) and MakeDouble(1). Two invalid values are not the same either, and a NaN
// double differs even from itself.
bool V8ValueImpl::IsSame(CefRefPtr<CefV8Value> that) {
  V8ValueImpl* other = AsValueImpl(that);
  if (!other || !other->IsValid() || !IsValid() || kind_ != other->kind_)
    return false;
  switch (kind_) {
    case Kind::kInvalid:
      return false;
    case Kind::kUndefined:
    case Kind::kNull:
      return true;
    case Kind::kBool:
      return bool_value_ == other->bool_value_;
    case Kind::kInt:
      return int_value_ == other->int_value_;
    case Kind::kUInt:
      return uint_value_ == other->uint_value_;
    case Kind::kDouble:
    case Kind::kDate:
      return double_value_ == other->double_value_;
    case Kind::kString:
      return string_value_ == other->string_value_;
    case Kind::kObject:
      // Persistent handles compare by the object they refer to, so two wrappers made separately
      // for one script object are the same.
      return handle_ == other->handle_;
  }
  return false;
}

bool V8ValueImpl::GetBoolValue() {
  return kind_ == Kind::kBool && bool_value_;
}

// No conversion takes place: a kDouble holding 3.0 gives 0 here, not 3.
int32 V8ValueImpl::GetIntValue() {
  return IsInt() ? int_value_ : 0;
}

uint32 V8ValueImpl::GetUIntValue() {
  return IsUInt() ? uint_value_ : 0;
}

// Dates are not doubles to IsDouble, so a kDate gives 0 although its time sits in double_value_.
double V8ValueImpl::GetDoubleValue() {
  return IsDouble() ? double_value_ : 0;
}

CefString V8ValueImpl::GetStringValue() {
  return kind_ == Kind::kString ? CrossToApplication(string_value_)
                                : CefString();
}

bool V8ValueImpl::IsUserCreated() {
  return user_created_;
}

bool V8ValueImpl::HasException() {
  return last_exception_ != nullptr;
}

CefRefPtr<CefV8Exception> V8ValueImpl::GetException() {
  return last_exception_;
}

bool V8ValueImpl::ClearException() {
  last_exception_ = nullptr;
  return true;
}

bool V8ValueImpl::WillRethrowExceptions() {
  return rethrow_exceptions_;
}

// Takes effect the next time HasCaught finds an exception. The flag belongs to this wrapper, so
// another wrapper of the same object keeps its own setting.
bool V8ValueImpl::SetRethrowExceptions(bool rethrow) {
  rethrow_exceptions_ = rethrow;
  return true;
}

// The property operations below work in the current context, as CEF's do:
// outside one they fail.
#define CEFSIM_OBJECT_SCOPE(failure)                             \
  v8::Isolate* isolate = Engine::GetIsolate();                   \
  if (!isolate || !isolate->InContext())                         \
    return failure;                                              \
  v8::HandleScope handle_scope(isolate);                         \
  v8::Local<v8::Context> context = isolate->GetCurrentContext(); \
  v8::Local<v8::Object> object = Object(isolate);                \
  if (object.IsEmpty())                                          \
  return failure

// An exception, such as one from a proxy's has trap, is swallowed by the local TryCatch and
// answered as false. HasCaught is not involved, so an exception kept earlier stays and nothing is
// rethrown.
bool V8ValueImpl::HasValue(const CefString& key) {
  CEFSIM_OBJECT_SCOPE(false);
  v8::TryCatch try_catch(isolate);
  return object->Has(context, ToV8String(isolate, key)).FromMaybe(false);
}

// The sign is checked before the cast, because -1 would turn into 4294967295 and ask about a real
// property name.
bool V8ValueImpl::HasValue(int index) {
  if (index < 0)
    return false;
  CEFSIM_OBJECT_SCOPE(false);
  v8::TryCatch try_catch(isolate);
  return object->Has(context, static_cast<uint32_t>(index)).FromMaybe(false);
}

bool V8ValueImpl::DeleteValue(const CefString& key) {
  CEFSIM_OBJECT_SCOPE(false);
  v8::TryCatch try_catch(isolate);
  // Verbose makes V8 report the exception to the isolate's message listeners even though it is
  // caught here.
  try_catch.SetVerbose(true);
  v8::Maybe<bool> deleted = object->Delete(context, ToV8String(isolate, key));
  return !HasCaught(context, try_catch) && deleted.FromMaybe(false);
}

bool V8ValueImpl::DeleteValue(int index) {
  if (index < 0)
    return false;
  CEFSIM_OBJECT_SCOPE(false);
  v8::TryCatch try_catch(isolate);
  try_catch.SetVerbose(true);
  v8::Maybe<bool> deleted =
      object->Delete(context, static_cast<uint32_t>(index));
  return !HasCaught(context, try_catch) && deleted.FromMaybe(false);
}

// Null means the read failed. A property that does not exist reads as undefined and comes back as
// a kUndefined value.
CefRefPtr<CefV8Value> V8ValueImpl::GetValue(const CefString& key) {
  CEFSIM_OBJECT_SCOPE(nullptr);
  v8::TryCatch try_catch(isolate);
  try_catch.SetVerbose(true);
  v8::MaybeLocal<v8::Value> value =
      object->Get(context, ToV8String(isolate, key));
  // HasCaught goes first because it also updates the kept exception; the emptiness test then
  // guards ToLocalChecked, which aborts the process on an empty handle.
  if (HasCaught(context, try_catch) || value.IsEmpty())
    return nullptr;
  return FromV8(context, value.ToLocalChecked());
}

// A throwing read (a getter, a proxy trap) gives null; the page sees the
// exception as uncaught and this value keeps it.
CefRefPtr<CefV8Value> V8ValueImpl::GetValue(int index) {
  if (index < 0)
    return nullptr;
  CEFSIM_OBJECT_SCOPE(nullptr);
  v8::TryCatch try_catch(isolate);
  try_catch.SetVerbose(true);
  v8::MaybeLocal<v8::Value> value =
      object->Get(context, static_cast<uint32_t>(index));
  if (HasCaught(context, try_catch) || value.IsEmpty())
    return nullptr;
  return FromV8(context, value.ToLocalChecked());
}

// V8_PROPERTY_ATTRIBUTE_NONE assigns (setters on the prototype chain run, a
// frozen object ignores it); other attributes define the property.
bool V8ValueImpl::SetValue(const CefString& key,
                           CefRefPtr<CefV8Value> value,
                           PropertyAttribute attribute) {
  CEFSIM_OBJECT_SCOPE(false);
  // A null, foreign or invalid value is refused before anything runs in V8, so false can also come
  // back with the kept exception unchanged.
  V8ValueImpl* impl = AsValueImpl(value);
  v8::Local<v8::Value> v8_value =
      impl && impl->IsValid() ? impl->ToV8(isolate) : v8::Local<v8::Value>();
  if (v8_value.IsEmpty())
    return false;
  v8::TryCatch try_catch(isolate);
  try_catch.SetVerbose(true);
  // The cast works because CEF's attribute bits have the same values as V8's: read-only (1) with
  // don't-delete (4) is 5 in both.
  v8::Maybe<bool> set =
      attribute == V8_PROPERTY_ATTRIBUTE_NONE
          ? object->Set(context, ToV8String(isolate, key), v8_value)
          : object->DefineOwnProperty(
                context, ToV8String(isolate, key), v8_value,
                static_cast<v8::PropertyAttribute>(attribute));
  return !HasCaught(context, try_catch) && set.FromMaybe(false);
}

bool V8ValueImpl::SetValue(int index, CefRefPtr<CefV8Value> value) {
  if (index < 0)
    return false;
  CEFSIM_OBJECT_SCOPE(false);
  V8ValueImpl* impl = AsValueImpl(value);
  v8::Local<v8::Value> v8_value =
      impl && impl->IsValid() ? impl->ToV8(isolate) : v8::Local<v8::Value>();
  if (v8_value.IsEmpty())
    return false;
  v8::TryCatch try_catch(isolate);
  try_catch.SetVerbose(true);
  v8::Maybe<bool> set =
      object->Set(context, static_cast<uint32_t>(index), v8_value);
  return !HasCaught(context, try_catch) && set.FromMaybe(false);
}

// Names are appended, so whatever |keys| held before stays in front. V8 lists enumerable string
// and index keys here, including those inherited from prototypes.
bool V8ValueImpl::GetKeys(std::vector<CefString>& keys) {
  CEFSIM_OBJECT_SCOPE(false);
  v8::TryCatch try_catch(isolate);
  v8::Local<v8::Array> names;
  if (!object->GetPropertyNames(context).ToLocal(&names))
    return false;
  for (uint32_t i = 0; i < names->Length(); ++i) {
    v8::Local<v8::Value> name;
    // Array indices arrive as numbers, so ToCefString converts them: index 0 is listed as "0". A
    // name that cannot be read is left out without failing the call.
    if (names->Get(context, i).ToLocal(&name))
      keys.push_back(ToCefString(context, name));
  }
  return true;
}

// The uint32 length as CEF returns it: cast to int, so negative from 2^31.
int V8ValueImpl::GetArrayLength() {
  CEFSIM_OBJECT_SCOPE(0);
  if (!object->IsArray())
    return 0;
  // A length of 2147483648 comes out as -2147483648, and the maximum 4294967295 as -1.
  return static_cast<int>(object.As<v8::Array>()->Length());
}

CefString V8ValueImpl::GetFunctionName() {
  CEFSIM_OBJECT_SCOPE(CefString());
  if (!object->IsFunction())
    return CefString();
  v8::Local<v8::Value> name = object.As<v8::Function>()->GetName();
  if (name.IsEmpty() || !name->IsString())
    return CefString();
  return FromV8String(isolate, name.As<v8::String>());
}

CefRefPtr<CefV8Handler> V8ValueImpl::GetFunctionHandler() {
  CEFSIM_OBJECT_SCOPE(nullptr);
  if (!object->IsFunction())
    return nullptr;
  // Functions from MakeNativeFunctionTemplate give null here too: they reach their handler through
  // the template's data and never get the private key that is looked up.
  return HandlerOfFunction(context, object);
}

CefRefPtr<CefV8Value> V8ValueImpl::ExecuteFunction(
    CefRefPtr<CefV8Value> object,
    const CefV8ValueList& arguments) {
  return ExecuteFunctionWithContext(nullptr, object, arguments);
}

// Runs in |context|, or the current one; an exception is kept on this value
// and gives null.
CefRefPtr<CefV8Value> V8ValueImpl::ExecuteFunctionWithContext(
    CefRefPtr<CefV8Context> context,
    CefRefPtr<CefV8Value> receiver,
    const CefV8ValueList& arguments) {
  // The object scope macro is not used because it demands an entered context, while here the
  // caller may supply one instead.
  v8::Isolate* isolate = Engine::GetIsolate();
  if (!isolate)
    return nullptr;
  v8::HandleScope handle_scope(isolate);
  v8::Local<v8::Object> function = Object(isolate);
  if (function.IsEmpty() || !function->IsFunction())
    return nullptr;
  if (context && !context->IsValid())
    return nullptr;
  // A null receiver is allowed and replaced by the global object below; a primitive or an invalid
  // one is refused.
  if (receiver && (!receiver->IsValid() || !receiver->IsObject()))
    return nullptr;
  v8::Local<v8::Context> v8_context;
  if (context)
    v8_context = AsContextImpl(context)->Get();
  else if (isolate->InContext())
    v8_context = isolate->GetCurrentContext();
  if (v8_context.IsEmpty())
    return nullptr;
  // Entered before the arguments are converted, because ToV8 can create a Date only inside a
  // context. It stays open until the result has been wrapped.
  v8::Context::Scope context_scope(v8_context);

  std::vector<v8::Local<v8::Value>> argv;
  argv.reserve(arguments.size());
  for (const auto& argument : arguments) {
    V8ValueImpl* impl = AsValueImpl(argument);
    v8::Local<v8::Value> v8_argument =
        impl && impl->IsValid() ? impl->ToV8(isolate) : v8::Local<v8::Value>();
    // One bad argument cancels the whole call, as skipping it would shift the later ones to wrong
    // positions. No script has run yet and the kept exception is unchanged.
    if (v8_argument.IsEmpty())
      return nullptr;
    argv.push_back(v8_argument);
  }
  v8::Local<v8::Value> recv = receiver
                                  ? AsValueImpl(receiver)->ToV8(isolate)
                                  : v8::Local<v8::Value>(v8_context->Global());

  v8::TryCatch try_catch(isolate);
  try_catch.SetVerbose(true);
  v8::MaybeLocal<v8::Value> result;
  // CEF calls through blink_glue::CallV8Function, whose
  // V8ScriptRunner::CallFunction throws instead while script is forbidden.
  if (IsScriptForbidden()) {
    // Thrown under |try_catch| with |result| left empty, so HasCaught below keeps, reports and
    // rethrows it just like an error from the function itself.
    isolate->ThrowException(v8::Exception::Error(
        ToV8String(isolate, "Script execution is forbidden.")));
  } else {
    result = function.As<v8::Function>()->Call(
        v8_context, recv, static_cast<int>(argv.size()), argv.data());
  }
  if (HasCaught(v8_context, try_catch) || result.IsEmpty())
    return nullptr;
  return FromV8(v8_context, result.ToLocalChecked());
}

#undef CEFSIM_OBJECT_SCOPE

}  // namespace internal
}  // namespace cefsim
