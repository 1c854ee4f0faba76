/*
 * Ties the life of a JavaScriptCore world to a CEF context's validity and to how often it is
 * entered. Calls that run code hold a ContextScope, so Invalidate can cut the frame and host off
 * at once while the world survives until the outermost scope ends. References that finalizers drop
 * wait in a list and are released after the world is torn down or the context is left. Built-in
 * objects captured at construction serve the later property and promise operations.
 */
#include "v8_context_impl.h"

#include "jsc_strings.h"
#include "v8_exception_impl.h"
#include "v8_value_impl.h"

namespace cefsim {
namespace internal {
namespace {

// Frames of the stack trace handed to OnUncaughtException.
constexpr int kUncaughtStackFrames = 10;

// Returns null when the expression throws or yields no object. The result is protected because it
// is kept in a heap member, where the garbage collector does not look for references; that
// protection lasts as long as the world.
JSObjectRef EvaluateObject(JSGlobalContextRef js, const char* expression) {
  ScopedJSString script(expression);
  JSValueRef value =
      JSEvaluateScript(js, script.get(), nullptr, nullptr, 1, nullptr);
  if (!value || !JSValueIsObject(js, value))
    return nullptr;
  JSValueProtect(js, value);
  return JSValueToObject(js, value, nullptr);
}

void SetBoolProperty(JSContextRef js,
                     JSObjectRef object,
                     const char* name,
                     bool value) {
  ScopedJSString key(name);
  JSObjectSetProperty(js, object, key.get(), JSValueMakeBoolean(js, value),
                      kJSPropertyAttributeNone, nullptr);
}

}  // namespace

// The group is declared before the global context in the class, so it is already initialized when
// the context is created in it.
V8ContextImpl::V8ContextImpl(Frame* frame, ScriptHost* host)
    : group_(JSContextGroupCreate()),
      js_(JSGlobalContextCreateInGroup(group_, nullptr)),
      frame_(frame),
      host_(host) {
  // Taken before any page or extension script can replace them.
  define_property_ = EvaluateObject(js_, "Reflect.defineProperty");
  function_prototype_ = EvaluateObject(js_, "Function.prototype");
  promise_prototype_ = EvaluateObject(js_, "Promise.prototype");
}

// The world goes first because its finalizers can still add to the deferred list, which is then
// emptied.
V8ContextImpl::~V8ContextImpl() {
  DestroyWorld();
  ReleaseDeferred();
}

bool V8ContextImpl::IsValid() {
  return valid_ && js_;
}

CefRefPtr<CefBrowser> V8ContextImpl::GetBrowser() {
  return IsValid() && frame_ ? frame_->GetBrowser() : nullptr;
}

CefRefPtr<CefFrame> V8ContextImpl::GetFrame() {
  return IsValid() ? frame_ : nullptr;
}

CefRefPtr<CefV8Value> V8ContextImpl::GetGlobal() {
  if (!IsValid())
    return nullptr;
  return V8ValueImpl::FromScript(this, JSContextGetGlobalObject(js_));
}

bool V8ContextImpl::Enter() {
  if (!IsValid())
    return false;
  PushContext(this);
  return true;
}

// Only the innermost context can be left: after entering A and then B, leaving A fails until B is
// left. Validity is not checked, because a context invalidated while entered must still be left
// for its world to be destroyed.
bool V8ContextImpl::Exit() {
  if (CurrentContext() != this)
    return false;
  PopContext();
  return true;
}

bool V8ContextImpl::IsSame(CefRefPtr<CefV8Context> that) {
  return that.get() == this;
}

bool V8ContextImpl::Eval(const CefString& code,
                         const CefString& script_url,
                         int start_line,
                         CefRefPtr<CefV8Value>& retval,
                         CefRefPtr<CefV8Exception>& exception) {
  // Clearing both outputs first lets a caller tell the failures apart: false with no exception
  // means the context was invalid, false with one means the script threw.
  retval = nullptr;
  exception = nullptr;
  if (!IsValid())
    return false;
  ContextScope scope(this);
  JSValueRef thrown = nullptr;
  JSValueRef result = Evaluate(code, script_url, start_line, &thrown);
  if (thrown) {
    exception = MakeException(js_, thrown, code, script_url, start_line);
    return false;
  }
  retval = V8ValueImpl::FromScript(this, result);
  return true;
}

void V8ContextImpl::Invalidate() {
  valid_ = false;
  frame_ = nullptr;
  host_ = nullptr;
  // While the context is entered, running script still uses the world, so OnLeft finishes the job.
  // Otherwise it goes now, and keep_alive guards against finalizers or deferred releases dropping
  // the last reference to this object midway.
  if (entered_ == 0) {
    CefRefPtr<V8ContextImpl> keep_alive(this);
    DestroyWorld();
    ReleaseDeferred();
  }
}

void V8ContextImpl::ReportUncaught(JSValueRef exception,
                                   const CefString& code,
                                   const CefString& script_url,
                                   int start_line) {
  if (!host_ || !IsValid())
    return;
  // Entered again so that the handler runs with this context current and the world outlasts the
  // callback.
  ContextScope scope(this);
  CefRefPtr<CefV8Exception> cef_exception =
      MakeException(js_, exception, code, script_url, start_line);
  CefRefPtr<CefV8StackTrace> stack_trace =
      StackTraceOf(js_, exception, kUncaughtStackFrames);
  host_->OnUncaughtException(this, cef_exception, stack_trace);
}

JSValueRef V8ContextImpl::Evaluate(const CefString& code,
                                   const CefString& script_url,
                                   int start_line,
                                   JSValueRef* exception) {
  *exception = nullptr;
  // A missing world gives null with no exception set, which looks like neither a value nor a
  // throw, so Eval and RunScript check validity before calling.
  if (!js_)
    return nullptr;
  ScopedJSString script(code);
  ScopedJSString url(script_url);
  // JavaScriptCore counts lines from 1, so zero and negative starts become 1. An empty URL is
  // passed as null, meaning no source URL.
  JSValueRef result = JSEvaluateScript(
      js_, script.get(), nullptr, script_url.empty() ? nullptr : url.get(),
      start_line > 0 ? start_line : 1, exception);
  return *exception ? nullptr : result;
}

bool V8ContextImpl::DefineProperty(JSObjectRef object,
                                   const CefString& key,
                                   JSValueRef value,
                                   int attributes,
                                   JSValueRef* exception) {
  *exception = nullptr;
  if (!js_ || !define_property_)
    return false;
  // No prototype: inherited "get" or "set" must not turn it into an accessor.
  JSObjectRef descriptor = JSObjectMake(js_, nullptr, nullptr);
  JSObjectSetPrototype(js_, descriptor, JSValueMakeNull(js_));
  ScopedJSString value_key("value");
  JSObjectSetProperty(js_, descriptor, value_key.get(), value,
                      kJSPropertyAttributeNone, nullptr);
  // The attributes forbid while the descriptor flags permit, so each bit is negated: READONLY with
  // DONTDELETE gives writable false, enumerable true and configurable false.
  SetBoolProperty(js_, descriptor, "writable",
                  !(attributes & V8_PROPERTY_ATTRIBUTE_READONLY));
  SetBoolProperty(js_, descriptor, "enumerable",
                  !(attributes & V8_PROPERTY_ATTRIBUTE_DONTENUM));
  SetBoolProperty(js_, descriptor, "configurable",
                  !(attributes & V8_PROPERTY_ATTRIBUTE_DONTDELETE));
  JSValueRef arguments[] = {object, MakeJSStringValue(js_, key), descriptor};
  JSValueRef result = JSObjectCallAsFunction(js_, define_property_, nullptr, 3,
                                             arguments, exception);
  // Reflect.defineProperty reports a refusal, such as a new key on a frozen object, by returning
  // false without throwing, so the boolean must be checked as well as the exception.
  return result && !*exception && JSValueToBoolean(js_, result);
}

// Walks up the prototype chain looking for the captured Promise.prototype, so subclasses count: an
// instance of a class extending Promise meets its own class's prototype first and matches on the
// second step. A promise from another context does not match, since each world has its own
// prototype object.
bool V8ContextImpl::IsPromise(JSValueRef value) {
  if (!js_ || !promise_prototype_ || !JSValueIsObject(js_, value))
    return false;
  JSObjectRef object = JSValueToObject(js_, value, nullptr);
  // Bounded: prototype chains are finite, but a Proxy could fake one.
  for (int depth = 0; object && depth < 1000; ++depth) {
    JSValueRef prototype = JSObjectGetPrototype(js_, object);
    if (!prototype || !JSValueIsObject(js_, prototype))
      return false;
    object = JSValueToObject(js_, prototype, nullptr);
    if (object == promise_prototype_)
      return true;
  }
  return false;
}

void V8ContextImpl::DeferRelease(CefRefPtr<CefBaseRefCounted> object) {
  deferred_.push_back(std::move(object));
}

// Entries nest: after two, the first leave takes the count from 2 to 1 and stops here. The last
// one completes a postponed Invalidate, then releases what the finalizers deferred.
void V8ContextImpl::OnLeft() {
  if (--entered_ > 0)
    return;
  if (!valid_)
    DestroyWorld();
  ReleaseDeferred();
}

void V8ContextImpl::DestroyWorld() {
  // Makes a repeated call harmless, as when the destructor runs after Invalidate has already
  // destroyed the world.
  if (!js_)
    return;
  // Values see the world gone from here on. Releasing the last references to
  // the global context and its group destroys the VM, which finalizes every
  // object in it.
  JSGlobalContextRef js = js_;
  js_ = nullptr;
  define_property_ = nullptr;
  function_prototype_ = nullptr;
  promise_prototype_ = nullptr;
  JSGlobalContextRelease(js);
  JSContextGroupRelease(group_);
  group_ = nullptr;
}

void V8ContextImpl::ReleaseDeferred() {
  while (!deferred_.empty()) {
    // Releasing an object can run a destructor that defers yet another one. Swapping the batch
    // into a local keeps the member list free to grow meanwhile, and the loop repeats until
    // nothing new arrives.
    std::vector<CefRefPtr<CefBaseRefCounted>> objects;
    objects.swap(deferred_);
  }
}

// Gives null for a null reference and for a context of another class, so callers must test the
// result.
V8ContextImpl* AsContextImpl(CefRefPtr<CefV8Context> context) {
  return dynamic_cast<V8ContextImpl*>(context.get());
}

}  // namespace internal
}  // namespace cefsim
