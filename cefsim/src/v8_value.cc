/*
 * Wraps script values as CefV8Value objects and turns them back into script values when they are
 * passed to the engine. FromScript classifies an incoming value once: primitives are copied into
 * C++ fields, while dates and objects are protected against collection and tied to their context.
 * ToScript reverses this and refuses objects of another context. Property and call methods start
 * from LiveJSObject, which gives null once the context is gone, then enter the context for the
 * engine call. Exceptions from property reads, writes and deletions are reported to the context,
 * whereas those from function calls are stored on the function's value.
 */
#include "v8_value_impl.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "jsc_strings.h"
#include "v8_exception_impl.h"
#include "v8_function.h"

namespace cefsim {
namespace internal {
namespace {

// CEF's number kinds: INT for an integral int32 other than -0, UINT for an
// integral number from 2^31 to 2^32-1, DOUBLE for the rest.
CefRefPtr<V8ValueImpl> FromNumber(double number) {
  // The finite test keeps infinities out, since they equal their own truncation. NaN and fractions
  // such as 2.5 fail as well and become DOUBLE.
  if (std::isfinite(number) && number == std::trunc(number)) {
    // The range is tested before the cast because converting an out-of-range double to an integer
    // is undefined in C++. Thus 5 becomes INT, 3000000000 becomes UINT, and 4294967296 and -0 fall
    // through to DOUBLE; -0 as an int would lose its sign.
    if (number >= -2147483648.0 && number <= 2147483647.0 &&
        !(number == 0 && std::signbit(number))) {
      return V8ValueImpl::MakeInt(static_cast<int32>(number));
    }
    if (number >= 2147483648.0 && number <= 4294967295.0)
      return V8ValueImpl::MakeUInt(static_cast<uint32>(number));
  }
  return V8ValueImpl::MakeDouble(number);
}

// The collector scans the stack, not the heap: values that only a vector
// refers to stay protected while they are needed.
class ProtectedValues {
 public:
  explicit ProtectedValues(JSContextRef js) : js_(js) {}
  // Copying is disabled because a second owner of the same list would unprotect every value twice,
  // and protection is counted by the engine.
  ProtectedValues(const ProtectedValues&) = delete;
  ProtectedValues& operator=(const ProtectedValues&) = delete;
  ~ProtectedValues() {
    for (JSValueRef value : values_)
      JSValueUnprotect(js_, value);
  }

  void Add(JSValueRef value) {
    JSValueProtect(js_, value);
    values_.push_back(value);
  }
  const JSValueRef* data() const { return values_.data(); }
  size_t size() const { return values_.size(); }

 private:
  JSContextRef js_;
  std::vector<JSValueRef> values_;
};

// Spells an index as a property key, so 12 becomes "12", for operations that go through the
// string-keyed overload. Callers reject negative indexes first.
CefString IndexKey(int index) {
  std::string digits = std::to_string(index);
  return CefString(std::u16string(digits.begin(), digits.end()));
}

}  // namespace

// Null for a null reference and for a CefV8Value of any other implementation, so callers need only
// one test.
V8ValueImpl* AsValueImpl(const CefRefPtr<CefV8Value>& value) {
  return dynamic_cast<V8ValueImpl*>(value.get());
}

V8ValueImpl::V8ValueImpl(Kind kind) : kind_(kind) {}

V8ValueImpl::~V8ValueImpl() {
  // Balances the JSValueProtect in FromScript. Primitives have no script value, and after the
  // context has lost its engine handle there is no world left to unprotect in.
  if (value_ && context_ && context_->js())
    JSValueUnprotect(context_->js(), value_);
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

// Fills all three number fields, because an INT value also answers GetUIntValue and
// GetDoubleValue. For -1 the unsigned field wraps to 4294967295 while the double stays -1.
CefRefPtr<V8ValueImpl> V8ValueImpl::MakeInt(int32 value) {
  CefRefPtr<V8ValueImpl> result = new V8ValueImpl(Kind::kInt);
  result->int_value_ = value;
  result->uint_value_ = static_cast<uint32>(value);
  result->double_value_ = value;
  return result;
}

// The signed field holds the same 32 bits, so 3000000000 reads as -1294967296 through GetIntValue.
// The double keeps the true value, and that is what ToScript hands to scripts.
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

// The primitive tests come first and return copies without a context or protection, and
// |user_created| has no effect on them. Whatever remains is a date or is filed as kObject,
// including symbols and big integers, which LiveJSObject sorts out later.
CefRefPtr<V8ValueImpl> V8ValueImpl::FromScript(V8ContextImpl* context,
                                               JSValueRef value,
                                               bool user_created) {
  JSContextRef js = context->js();
  if (!js || !value || JSValueIsUndefined(js, value))
    return MakeUndefined();
  if (JSValueIsNull(js, value))
    return MakeNull();
  if (JSValueIsBoolean(js, value))
    return MakeBool(JSValueToBoolean(js, value));
  if (JSValueIsNumber(js, value))
    return FromNumber(JSValueToNumber(js, value, nullptr));
  if (JSValueIsString(js, value)) {
    CefString text;
    ToCefString(js, value, &text);
    return MakeString(text);
  }
  CefRefPtr<V8ValueImpl> result =
      new V8ValueImpl(JSValueIsDate(js, value) ? Kind::kDate : Kind::kObject);
  result->context_ = context;
  result->value_ = value;
  result->user_created_ = user_created;
  // Needed because this wrapper lives on the heap, where the collector does not look for
  // references. The destructor undoes it.
  JSValueProtect(js, value);
  return result;
}

JSValueRef V8ValueImpl::ToScript(V8ContextImpl* context) const {
  JSContextRef js = context ? context->js() : nullptr;
  if (!js)
    return nullptr;
  switch (kind_) {
    case Kind::kUndefined:
      return JSValueMakeUndefined(js);
    case Kind::kNull:
      return JSValueMakeNull(js);
    case Kind::kBool:
      return JSValueMakeBoolean(js, bool_value_);
    case Kind::kInt:
    case Kind::kUInt:
    case Kind::kDouble:
      // All number kinds convert from the double field, which represents every int32 and uint32
      // exactly.
      return JSValueMakeNumber(js, double_value_);
    case Kind::kString:
      return MakeJSStringValue(js, string_value_);
    case Kind::kDate:
    case Kind::kObject:
      // Each context has its own world, so an object is only handed back to the one it came from.
      // Callers must treat null as a failed conversion, not as a script null.
      return context_.get() == context ? value_ : nullptr;
  }
  return nullptr;
}

// The gate for property, array and function methods. Dates are excluded along with primitives, so
// GetValue on a date gives null and HasValue gives false.
JSObjectRef V8ValueImpl::LiveJSObject() const {
  if (kind_ != Kind::kObject || !context_ || !context_->js())
    return nullptr;
  if (!JSValueIsObject(context_->js(), value_))
    return nullptr;  // A symbol or a big integer.
  return JSValueToObject(context_->js(), value_, nullptr);
}

// Null covers a null reference, an object of another context and a dead context alike, which lets
// SetValue and ExecuteFunctionWithContext refuse all three with one test.
JSValueRef V8ValueImpl::Argument(CefRefPtr<CefV8Value> value) const {
  V8ValueImpl* impl = AsValueImpl(value);
  return impl ? impl->ToScript(context_.get()) : nullptr;
}

// Primitives stay valid after their context is gone because their data is held here; dates and
// objects depend on it.
bool V8ValueImpl::IsValid() {
  if (kind_ == Kind::kDate || kind_ == Kind::kObject)
    return context_ && context_->IsValid();
  return true;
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

// True for both integer kinds, so 3000000000 also passes as an int and GetIntValue then gives its
// wrapped form. IsUInt likewise accepts -1.
bool V8ValueImpl::IsInt() {
  return kind_ == Kind::kInt || kind_ == Kind::kUInt;
}

bool V8ValueImpl::IsUInt() {
  return kind_ == Kind::kInt || kind_ == Kind::kUInt;
}

// Every number counts as a double, while a value of kind DOUBLE such as 2.5 is not an int.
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

bool V8ValueImpl::IsArray() {
  return LiveJSObject() && JSValueIsArray(context_->js(), value_);
}

bool V8ValueImpl::IsArrayBuffer() {
  return LiveJSObject() &&
         JSValueGetTypedArrayType(context_->js(), value_, nullptr) ==
             kJSTypedArrayTypeArrayBuffer;
}

bool V8ValueImpl::IsFunction() {
  JSObjectRef object = LiveJSObject();
  return object && JSObjectIsFunction(context_->js(), object);
}

bool V8ValueImpl::IsPromise() {
  return LiveJSObject() && context_->IsPromise(value_);
}

bool V8ValueImpl::IsSame(CefRefPtr<CefV8Value> that) {
  V8ValueImpl* other = AsValueImpl(that);
  if (!other)
    return false;
  if (other == this)
    return true;
  // Kinds must match first, so no conversion takes place as it would with "==" in a script.
  if (kind_ != other->kind_)
    return false;
  switch (kind_) {
    case Kind::kUndefined:
    case Kind::kNull:
      return true;
    case Kind::kBool:
      return bool_value_ == other->bool_value_;
    case Kind::kInt:
    case Kind::kUInt:
    case Kind::kDouble:
      // Ordinary C++ comparison: two separate NaN values are not the same, although a NaN wrapper
      // compared with itself returned true above.
      return double_value_ == other->double_value_;
    case Kind::kString:
      return string_value_ == other->string_value_;
    case Kind::kDate:
    case Kind::kObject:
      // Compares identity, not content: two dates with equal times are different. The context is
      // checked first because script values of different worlds must not be compared.
      return context_ == other->context_ && context_->js() &&
             JSValueIsStrictEqual(context_->js(), value_, other->value_);
  }
  return false;
}

bool V8ValueImpl::GetBoolValue() {
  return kind_ == Kind::kBool && bool_value_;
}

int32 V8ValueImpl::GetIntValue() {
  return IsInt() ? int_value_ : 0;
}

uint32 V8ValueImpl::GetUIntValue() {
  return IsUInt() ? uint_value_ : 0;
}

double V8ValueImpl::GetDoubleValue() {
  return IsDouble() ? double_value_ : 0;
}

CefString V8ValueImpl::GetStringValue() {
  return kind_ == Kind::kString ? string_value_ : CefString();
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

bool V8ValueImpl::SetRethrowExceptions(bool rethrow) {
  rethrow_exceptions_ = rethrow;
  return true;
}

// Inherited properties count too, as with "in" in a script, so "toString" is found on an ordinary
// object.
bool V8ValueImpl::HasValue(const CefString& key) {
  JSObjectRef object = LiveJSObject();
  if (!object)
    return false;
  ContextScope scope(context_.get());
  ScopedJSString name(key);
  return JSObjectHasProperty(context_->js(), object, name.get());
}

bool V8ValueImpl::HasValue(int index) {
  return index >= 0 && HasValue(IndexKey(index));
}

bool V8ValueImpl::DeleteValue(const CefString& key) {
  JSObjectRef object = LiveJSObject();
  if (!object)
    return false;
  ContextScope scope(context_.get());
  ScopedJSString name(key);
  JSValueRef exception = nullptr;
  bool deleted =
      JSObjectDeleteProperty(context_->js(), object, name.get(), &exception);
  // The caller only sees false, the same result as for a property that cannot be deleted; the
  // exception itself goes to the context.
  if (exception) {
    context_->ReportUncaught(exception, CefString(), CefString(), 0);
    return false;
  }
  return deleted;
}

bool V8ValueImpl::DeleteValue(int index) {
  return index >= 0 && DeleteValue(IndexKey(index));
}

CefRefPtr<CefV8Value> V8ValueImpl::GetValue(const CefString& key) {
  JSObjectRef object = LiveJSObject();
  if (!object)
    return nullptr;
  ContextScope scope(context_.get());
  ScopedJSString name(key);
  JSValueRef exception = nullptr;
  JSValueRef value =
      JSObjectGetProperty(context_->js(), object, name.get(), &exception);
  if (exception) {
    context_->ReportUncaught(exception, CefString(), CefString(), 0);
    return nullptr;
  }
  // A missing property reads as undefined, so the caller gets an undefined value. Null is left for
  // a failed read or an object that is not usable.
  return FromScript(context_.get(), value);
}

// A throwing read (a getter, a proxy trap) gives null; the exception goes to
// the page as an uncaught one, not to the caller.
CefRefPtr<CefV8Value> V8ValueImpl::GetValue(int index) {
  JSObjectRef object = LiveJSObject();
  if (!object || index < 0)
    return nullptr;
  ContextScope scope(context_.get());
  JSValueRef exception = nullptr;
  JSValueRef value = JSObjectGetPropertyAtIndex(
      context_->js(), object, static_cast<unsigned>(index), &exception);
  if (exception) {
    context_->ReportUncaught(exception, CefString(), CefString(), 0);
    return nullptr;
  }
  return FromScript(context_.get(), value);
}

// Defines an own data property, as V8's DefineOwnProperty does: an existing
// property is replaced unless it is non-configurable.
bool V8ValueImpl::SetValue(const CefString& key,
                           CefRefPtr<CefV8Value> value,
                           PropertyAttribute attribute) {
  JSObjectRef object = LiveJSObject();
  // The value is converted only when the object is live, and a null result then stands for either
  // failure. A script null or undefined is still a real value and passes.
  JSValueRef script_value = object ? Argument(value) : nullptr;
  if (!script_value)
    return false;
  ContextScope scope(context_.get());
  JSValueRef exception = nullptr;
  bool defined = context_->DefineProperty(object, key, script_value, attribute,
                                          &exception);
  if (exception) {
    context_->ReportUncaught(exception, CefString(), CefString(), 0);
    return false;
  }
  return defined;
}

// Unlike the keyed overload this is an ordinary assignment, so it can run a setter or a proxy
// trap. The true it returns means that nothing was thrown, not that the element changed.
bool V8ValueImpl::SetValue(int index, CefRefPtr<CefV8Value> value) {
  JSObjectRef object = LiveJSObject();
  JSValueRef script_value = object && index >= 0 ? Argument(value) : nullptr;
  if (!script_value)
    return false;
  ContextScope scope(context_.get());
  JSValueRef exception = nullptr;
  JSObjectSetPropertyAtIndex(context_->js(), object,
                             static_cast<unsigned>(index), script_value,
                             &exception);
  if (exception) {
    context_->ReportUncaught(exception, CefString(), CefString(), 0);
    return false;
  }
  return true;
}

// Names are appended, so anything already in |keys| stays. The engine lists enumerable properties,
// including inherited ones.
bool V8ValueImpl::GetKeys(std::vector<CefString>& keys) {
  JSObjectRef object = LiveJSObject();
  if (!object)
    return false;
  ContextScope scope(context_.get());
  JSPropertyNameArrayRef names =
      JSObjectCopyPropertyNames(context_->js(), object);
  size_t count = JSPropertyNameArrayGetCount(names);
  for (size_t i = 0; i < count; ++i)
    keys.push_back(FromJSString(JSPropertyNameArrayGetNameAtIndex(names, i)));
  // The list is owned by this method and also holds the name strings, so it may be released only
  // after all of them have been copied.
  JSPropertyNameArrayRelease(names);
  return true;
}

// Read afresh on every call: scripts may change the length at any time.
int V8ValueImpl::GetArrayLength() {
  if (!IsArray())
    return 0;
  ContextScope scope(context_.get());
  ScopedJSString name("length");
  JSValueRef length =
      JSObjectGetProperty(context_->js(), LiveJSObject(), name.get(), nullptr);
  if (!length || !JSValueIsNumber(context_->js(), length))
    return 0;
  // An array length is a uint32; like V8's, it reads as a (possibly
  // negative) int. Going through uint32 keeps the double-to-int step defined.
  const double number = JSValueToNumber(context_->js(), length, nullptr);
  // Written as a negated range test so that NaN, which fails every comparison, is rejected too and
  // never reaches the cast.
  if (!(number >= 0 && number <= 4294967295.0))
    return 0;
  // A length of 3 stays 3, while 4294967295 becomes -1.
  return static_cast<int>(static_cast<uint32_t>(number));
}

CefString V8ValueImpl::GetFunctionName() {
  if (!IsFunction())
    return CefString();
  CefString name;
  // A native function answers with the name given to CreateFunction. Other functions are asked for
  // their "name" property, which a script may have redefined; a value that is not a string, or a
  // getter that throws, gives an empty name.
  if (GetNativeFunction(context_->js(), value_, &name, nullptr))
    return name;
  ContextScope scope(context_.get());
  ScopedJSString key("name");
  JSValueRef value =
      JSObjectGetProperty(context_->js(), LiveJSObject(), key.get(), nullptr);
  if (value && JSValueIsString(context_->js(), value))
    ToCefString(context_->js(), value, &name);
  return name;
}

// Null for functions written in script, since only those made by MakeFunction carry a handler.
CefRefPtr<CefV8Handler> V8ValueImpl::GetFunctionHandler() {
  CefRefPtr<CefV8Handler> handler;
  if (IsFunction())
    GetNativeFunction(context_->js(), value_, nullptr, &handler);
  return handler;
}

CefRefPtr<CefV8Value> V8ValueImpl::ExecuteFunction(
    CefRefPtr<CefV8Value> object,
    const CefV8ValueList& arguments) {
  return ExecuteFunctionWithContext(nullptr, object, arguments);
}

// An exception is kept on this value (HasException) and gives null.
CefRefPtr<CefV8Value> V8ValueImpl::ExecuteFunctionWithContext(
    CefRefPtr<CefV8Context> context,
    CefRefPtr<CefV8Value> object,
    const CefV8ValueList& arguments) {
  if (!IsFunction())
    return nullptr;
  // Every context has a world of its own: a function runs only in its own.
  if (context && AsContextImpl(context) != context_.get())
    return nullptr;
  // Entered before any argument is converted and held until the result is wrapped, so that native
  // handlers reached by the call run inside this context.
  ContextScope scope(context_.get());
  JSContextRef js = context_->js();
  // If no object is given the receiver stays null, and the engine then uses the global object as
  // "this". A given object that is a primitive or belongs to another context stops the call.
  JSObjectRef receiver = nullptr;
  if (object) {
    JSValueRef script_object = Argument(object);
    if (!script_object || !JSValueIsObject(js, script_object))
      return nullptr;
    receiver = JSValueToObject(js, script_object, nullptr);
  }
  ProtectedValues script_arguments(js);
  for (const auto& argument : arguments) {
    // Converting a string argument makes a new script string that nothing else refers to, so it
    // could be collected while later arguments are converted. One argument that cannot be
    // converted cancels the whole call, and the destructor unprotects those already added.
    JSValueRef script_argument = Argument(argument);
    if (!script_argument)
      return nullptr;
    script_arguments.Add(script_argument);
  }
  JSValueRef exception = nullptr;
  JSValueRef result = JSObjectCallAsFunction(
      js, LiveJSObject(), receiver, script_arguments.size(),
      script_arguments.data(), &exception);
  if (exception) {
    // Unlike property access, nothing is reported to the context here. The stored exception stays
    // through later successful calls until ClearException or another throwing call replaces it.
    last_exception_ = MakeException(js, exception, CefString(), CefString(), 0);
    return nullptr;
  }
  // A function without a return value gives an undefined value, so null tells the caller that the
  // call failed or was refused.
  return FromScript(context_.get(), result);
}

}  // namespace internal
}  // namespace cefsim
