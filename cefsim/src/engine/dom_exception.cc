/*
 * Defines DOMException in a context by running a small script, and builds instances of it from
 * C++. InstallDomException keeps the class the script returns under a private key on the global,
 * and MakeDomException reads it back from there, so a page that reassigns the public name does not
 * change what C++ creates. Install has to run first for a context; until then MakeDomException
 * gives a plain Error.
 */
#include "cefsim/src/engine/dom_exception.h"

#include "cefsim/src/engine/v8_strings.h"

namespace cefsim {
namespace internal {
namespace {

// Web IDL's DOMException: names with a legacy code have it (their place in
// the list, from 1), others 0.
const char kDomExceptionSource[] = R"JS((() => {
  const codes = ['IndexSizeError', 'DOMStringSizeError',
    'HierarchyRequestError', 'WrongDocumentError', 'InvalidCharacterError',
    'NoDataAllowedError', 'NoModificationAllowedError', 'NotFoundError',
    'NotSupportedError', 'InUseAttributeError', 'InvalidStateError',
    'SyntaxError', 'InvalidModificationError', 'NamespaceError',
    'InvalidAccessError', 'ValidationError', 'TypeMismatchError',
    'SecurityError', 'NetworkError', 'AbortError', 'URLMismatchError',
    'QuotaExceededError', 'TimeoutError', 'InvalidNodeTypeError',
    'DataCloneError'];
  class DOMException extends Error {
    #name;
    #message;
    constructor(message = '', name = 'Error') {
      super();
      this.#message = String(message);
      this.#name = String(name);
    }
    get name() { return this.#name; }
    get message() { return this.#message; }
    get code() { return codes.indexOf(this.#name) + 1; }
  }
  Object.defineProperty(globalThis, 'DOMException', {
    value: DOMException, writable: true, enumerable: false,
    configurable: true});
  return DOMException;
})())JS";

// ForApi looks the key up by name in the isolate, so both callers get the same key; Private::New
// would make a different one at each call.
v8::Local<v8::Private> ConstructorKey(v8::Isolate* isolate) {
  return v8::Private::ForApi(isolate,
                             ToV8String(isolate, "cefsim::DOMException"));
}

}  // namespace

void InstallDomException(v8::Local<v8::Context> context) {
  v8::Isolate* isolate = context->GetIsolate();
  v8::HandleScope handle_scope(isolate);
  v8::Context::Scope context_scope(context);
  // Holds back an exception from compiling or running the source. The private entry is then never
  // set, which MakeDomException handles.
  v8::TryCatch try_catch(isolate);
  v8::Local<v8::Script> script;
  v8::Local<v8::Value> constructor;
  if (!v8::Script::Compile(context, ToV8String(isolate, kDomExceptionSource))
           .ToLocal(&script) ||
      !script->Run(context).ToLocal(&constructor)) {
    return;
  }
  context->Global()
      ->SetPrivate(context, ConstructorKey(isolate), constructor)
      .Check();
}

v8::Local<v8::Value> MakeDomException(v8::Local<v8::Context> context,
                                      const char* message,
                                      const char* name) {
  v8::Isolate* isolate = context->GetIsolate();
  v8::EscapableHandleScope handle_scope(isolate);
  v8::Local<v8::Value> constructor;
  v8::Local<v8::Object> made;
  v8::Local<v8::Value> argv[] = {ToV8String(isolate, message),
                                 ToV8String(isolate, name)};
  {
    // Scoped to this block so that a failed construction is cleared before the fallback Error is
    // made. A missing private entry reads as undefined rather than an empty handle, so it is
    // IsFunction that sends a context without the class to the fallback.
    v8::TryCatch try_catch(isolate);
    if (context->Global()
            ->GetPrivate(context, ConstructorKey(isolate))
            .ToLocal(&constructor) &&
        constructor->IsFunction() &&
        constructor.As<v8::Function>()
            ->NewInstance(context, 2, argv)
            .ToLocal(&made)) {
      return handle_scope.Escape(made);
    }
  }
  return handle_scope.Escape(
      v8::Exception::Error(ToV8String(isolate, message)));
}

}  // namespace internal
}  // namespace cefsim
