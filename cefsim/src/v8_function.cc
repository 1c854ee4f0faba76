// Native functions and intercepted objects are JavaScriptCore class instances
// whose private data holds the CEF handler objects. Finalizers only hand those
// references to the context, which drops them once it is left.
#include "v8_function.h"

#include "jsc_strings.h"
#include "v8_value_impl.h"

namespace cefsim {
namespace internal {
namespace {

// Private data of a native function. MakeFunction allocates it with the function,
// GetNativeFunction reads it back, and FinalizeFunction deletes it, so its lifetime is that of the
// script object and not of any CefV8Value wrapper.
struct FunctionData {
  V8ContextImpl* context;  // Outlives every object of its world.
  CefString name;
  CefRefPtr<CefV8Handler> handler;
};

// Private data of an object made with an accessor or an interceptor, either of which may be null.
// InterceptedObjectClass instances carry this type while FunctionClass instances carry
// FunctionData, so a private pointer may be cast only after the object's class is known.
struct ObjectData {
  V8ContextImpl* context;
  CefRefPtr<CefV8Accessor> accessor;
  CefRefPtr<CefV8Interceptor> interceptor;
};

JSValueRef MakeError(JSContextRef ctx, const CefString& message) {
  JSValueRef text = MakeJSStringValue(ctx, message);
  return JSObjectMakeError(ctx, 1, &text, nullptr);
}

// Calls the handler with fresh values for the receiver and every argument.
// Sets |*handled| when Execute returned true without an exception.
JSValueRef Invoke(JSContextRef ctx,
                  FunctionData* data,
                  JSObjectRef receiver,
                  size_t argument_count,
                  const JSValueRef arguments[],
                  JSValueRef* exception) {
  V8ContextImpl* context = data->context;
  JSValueRef result = JSValueMakeUndefined(ctx);
  // A script object can still be called after its context has lost its engine handle. The call
  // then gives undefined without reaching the handler.
  if (!context->js())
    return result;
  ContextScope scope(context);
  CefRefPtr<CefV8Value> object = V8ValueImpl::FromScript(
      context, receiver ? receiver : JSValueMakeUndefined(ctx));
  CefV8ValueList values;
  values.reserve(argument_count);
  for (size_t i = 0; i < argument_count; ++i)
    values.push_back(V8ValueImpl::FromScript(context, arguments[i]));
  CefRefPtr<CefV8Value> retval;
  CefString exception_text;
  // The local reference keeps the handler alive for the whole of Execute, independently of the one
  // held in the function's private data.
  CefRefPtr<CefV8Handler> handler = data->handler;
  // The return value is tested before the exception text, so a handler that returns false yields
  // undefined and any text it set is ignored. The interceptor callbacks below test in the opposite
  // order.
  if (!handler->Execute(data->name, object, values, retval, exception_text))
    return result;
  if (!exception_text.empty()) {
    *exception = MakeError(ctx, exception_text);
    return result;
  }
  // A handler may leave retval null, or return an object of another context, for which ToScript
  // gives null. In both cases the script sees the undefined set at the start.
  if (V8ValueImpl* impl = AsValueImpl(retval)) {
    if (JSValueRef value = impl->ToScript(context))
      result = value;
  }
  return result;
}

JSValueRef CallFunction(JSContextRef ctx,
                        JSObjectRef function,
                        JSObjectRef receiver,
                        size_t argument_count,
                        const JSValueRef arguments[],
                        JSValueRef* exception) {
  auto* data = static_cast<FunctionData*>(JSObjectGetPrivate(function));
  if (!data)
    return JSValueMakeUndefined(ctx);
  return Invoke(ctx, data, receiver, argument_count, arguments, exception);
}

// As a constructor the receiver is a new object; an object result replaces it.
JSObjectRef ConstructWithFunction(JSContextRef ctx,
                                  JSObjectRef constructor,
                                  size_t argument_count,
                                  const JSValueRef arguments[],
                                  JSValueRef* exception) {
  auto* data = static_cast<FunctionData*>(JSObjectGetPrivate(constructor));
  // The new object is made before the handler runs so that Execute can fill it in as its receiver,
  // as a script constructor fills in "this".
  JSObjectRef receiver = JSObjectMake(ctx, nullptr, nullptr);
  if (!data)
    return receiver;
  JSValueRef result =
      Invoke(ctx, data, receiver, argument_count, arguments, exception);
  // The engine expects a constructor callback to give either an object or an exception, so null is
  // returned only when the exception is set.
  if (*exception)
    return nullptr;
  // Follows the rule of script constructors: if the handler returns an object, that is the result
  // of "new", while a primitive such as 5 is dropped and the receiver is used.
  if (JSValueIsObject(ctx, result))
    return JSValueToObject(ctx, result, nullptr);
  return receiver;
}

// Runs during garbage collection, where calling back into the engine is forbidden. Dropping the
// last reference here could run a client destructor that does so, hence the handler is moved out
// to the context before the data is deleted.
void FinalizeFunction(JSObjectRef function) {
  auto* data = static_cast<FunctionData*>(JSObjectGetPrivate(function));
  if (!data)
    return;
  data->context->DeferRelease(std::move(data->handler));
  delete data;
}

// Made on first use and then shared by all contexts for the life of the process. It must stay a
// single class, because GetNativeFunction recognises native functions by comparing against it.
JSClassRef FunctionClass() {
  static JSClassRef function_class = [] {
    JSClassDefinition definition = kJSClassDefinitionEmpty;
    definition.className = "Function";
    definition.callAsFunction = CallFunction;
    definition.callAsConstructor = ConstructWithFunction;
    definition.finalize = FinalizeFunction;
    return JSClassCreate(&definition);
  }();
  return function_class;
}

// An array index as the interceptor's indexed callbacks take it.
bool AsIndex(const CefString& name, int* index) {
  const CefString::string_type text = name.c_str();
  // Nine digits at most keep the result within 999999999, which fits an int, so the loop below
  // needs no overflow check. A leading zero is refused because "07" and "7" are different property
  // names; "0" alone is an index.
  if (text.empty() || text.size() > 9 || (text.size() > 1 && text[0] == '0'))
    return false;
  int value = 0;
  for (char16 c : text) {
    if (c < '0' || c > '9')
      return false;
    // For "42" the value goes from 0 to 4 and then to 42. A name that fails, such as "4a" or
    // "1234567890", goes to the interceptor's named callback instead.
    value = value * 10 + (c - '0');
  }
  *index = value;
  return true;
}

// Null when the interceptor leaves the read to the object itself.
JSValueRef InterceptGet(JSContextRef ctx,
                        JSObjectRef object,
                        JSStringRef property_name,
                        JSValueRef* exception) {
  auto* data = static_cast<ObjectData*>(JSObjectGetPrivate(object));
  if (!data || !data->interceptor || !data->context->js())
    return nullptr;
  V8ContextImpl* context = data->context;
  ContextScope scope(context);
  CefRefPtr<CefV8Value> self = V8ValueImpl::FromScript(context, object);
  const CefString name = FromJSString(property_name);
  CefRefPtr<CefV8Value> retval;
  CefString exception_text;
  int index;
  CefRefPtr<CefV8Interceptor> interceptor = data->interceptor;
  bool handled = AsIndex(name, &index)
                     ? interceptor->Get(index, self, retval, exception_text)
                     : interceptor->Get(name, self, retval, exception_text);
  // Checked before |handled|, so exception text counts even when the interceptor returned false.
  if (!exception_text.empty()) {
    *exception = MakeError(ctx, exception_text);
    return JSValueMakeUndefined(ctx);
  }
  V8ValueImpl* impl = AsValueImpl(retval);
  // A read that claims to be handled but supplies no value is treated as unhandled, and the lookup
  // goes on to the object's own properties and prototype chain. To hide a property the interceptor
  // has to return an explicit undefined value.
  if (!handled || !impl)
    return nullptr;
  return impl->ToScript(context);
}

// False when the interceptor leaves the write to the object itself.
bool InterceptSet(JSContextRef ctx,
                  JSObjectRef object,
                  JSStringRef property_name,
                  JSValueRef value,
                  JSValueRef* exception) {
  auto* data = static_cast<ObjectData*>(JSObjectGetPrivate(object));
  if (!data || !data->interceptor || !data->context->js())
    return false;
  V8ContextImpl* context = data->context;
  ContextScope scope(context);
  CefRefPtr<CefV8Value> self = V8ValueImpl::FromScript(context, object);
  CefRefPtr<CefV8Value> new_value = V8ValueImpl::FromScript(context, value);
  const CefString name = FromJSString(property_name);
  CefString exception_text;
  int index;
  CefRefPtr<CefV8Interceptor> interceptor = data->interceptor;
  bool handled = AsIndex(name, &index)
                     ? interceptor->Set(index, self, new_value, exception_text)
                     : interceptor->Set(name, self, new_value, exception_text);
  if (!exception_text.empty()) {
    *exception = MakeError(ctx, exception_text);
    // True tells the engine that the write is finished; false would let it go on and store the
    // value on the object as well.
    return true;
  }
  return handled;
}

// The counterpart of FinalizeFunction for intercepted objects: both references move to the context
// first, since their release may run client code that must not execute during collection.
void FinalizeObject(JSObjectRef object) {
  auto* data = static_cast<ObjectData*>(JSObjectGetPrivate(object));
  if (!data)
    return;
  data->context->DeferRelease(std::move(data->accessor));
  data->context->DeferRelease(std::move(data->interceptor));
  delete data;
}

JSClassRef InterceptedObjectClass() {
  static JSClassRef object_class = [] {
    JSClassDefinition definition = kJSClassDefinitionEmpty;
    definition.className = "Object";
    definition.getProperty = InterceptGet;
    definition.setProperty = InterceptSet;
    definition.finalize = FinalizeObject;
    return JSClassCreate(&definition);
  }();
  return object_class;
}

}  // namespace

CefRefPtr<CefV8Value> MakeFunction(V8ContextImpl* context,
                                   const CefString& name,
                                   CefRefPtr<CefV8Handler> handler) {
  JSContextRef js = context->js();
  if (!js || !handler)
    return nullptr;
  ContextScope scope(context);
  JSObjectRef function = JSObjectMake(js, FunctionClass(),
                                      new FunctionData{context, name, handler});
  // A class instance does not get the prototype of script functions by itself, so the one kept by
  // the context is set here when there is one.
  if (context->function_prototype())
    JSObjectSetPrototype(js, function, context->function_prototype());
  ScopedJSString name_key("name");
  // Lets scripts read the name as on an ordinary function, while the attributes keep it out of
  // enumeration and block plain assignment. GetFunctionName does not depend on it, as it takes the
  // name from the private data.
  JSObjectSetProperty(
      js, function, name_key.get(), MakeJSStringValue(js, name),
      kJSPropertyAttributeReadOnly | kJSPropertyAttributeDontEnum, nullptr);
  // Until this call protects the function, only the reference on the stack keeps it from being
  // collected.
  return V8ValueImpl::FromScript(context, function, true);
}

CefRefPtr<CefV8Value> MakeObject(V8ContextImpl* context,
                                 CefRefPtr<CefV8Accessor> accessor,
                                 CefRefPtr<CefV8Interceptor> interceptor) {
  JSContextRef js = context->js();
  if (!js)
    return nullptr;
  ContextScope scope(context);
  JSObjectRef object;
  if (!accessor && !interceptor) {
    object = JSObjectMake(js, nullptr, nullptr);
  } else {
    object = JSObjectMake(js, InterceptedObjectClass(),
                          new ObjectData{context, accessor, interceptor});
  }
  return V8ValueImpl::FromScript(context, object, true);
}

bool GetNativeFunction(JSContextRef ctx,
                       JSValueRef value,
                       CefString* name,
                       CefRefPtr<CefV8Handler>* handler) {
  // The class test is what makes the cast below valid: an intercepted object or an ordinary script
  // function fails it and is never read as FunctionData.
  if (!ctx || !JSValueIsObjectOfClass(ctx, value, FunctionClass()))
    return false;
  JSObjectRef object = JSValueToObject(ctx, value, nullptr);
  auto* data = static_cast<FunctionData*>(JSObjectGetPrivate(object));
  if (!data)
    return false;
  if (name)
    *name = data->name;
  if (handler)
    *handler = data->handler;
  return true;
}

}  // namespace internal
}  // namespace cefsim
