// CefV8Context over one JavaScriptCore global context in a context group of
// its own, so that releasing the context finalizes every object in it.
#ifndef CEFSIM_SRC_V8_CONTEXT_IMPL_H_
#define CEFSIM_SRC_V8_CONTEXT_IMPL_H_

#include <JavaScriptCore/JavaScript.h>

#include <vector>

#include "cefsim/browser.h"
#include "cefsim/ref_counted.h"
#include "include/cef_v8.h"
#include "script_engine.h"

namespace cefsim {
namespace internal {

class V8ContextImpl : public CefV8Context, public LiveObject {
 public:
  V8ContextImpl(Frame* frame, ScriptHost* host);

  // CefV8Context:
  bool IsValid() override;
  CefRefPtr<CefBrowser> GetBrowser() override;
  CefRefPtr<CefFrame> GetFrame() override;
  CefRefPtr<CefV8Value> GetGlobal() override;
  bool Enter() override;
  bool Exit() override;
  bool IsSame(CefRefPtr<CefV8Context> that) override;
  bool Eval(const CefString& code,
            const CefString& script_url,
            int start_line,
            CefRefPtr<CefV8Value>& retval,
            CefRefPtr<CefV8Exception>& exception) override;

  // The script world; null once it is gone. Values check this before every
  // use, so nothing touches a finalized world.
  JSGlobalContextRef js() const { return js_; }

  // Invalidates the context; the world goes when it is no longer entered.
  void Invalidate();

  // Hands an exception that no script caught to the render-process handler.
  void ReportUncaught(JSValueRef exception,
                      const CefString& code,
                      const CefString& script_url,
                      int start_line);

  // Runs |code|; on an exception returns null and sets |exception|.
  JSValueRef Evaluate(const CefString& code,
                      const CefString& script_url,
                      int start_line,
                      JSValueRef* exception);

  // Reflect.defineProperty as it was when the context was made; false when
  // refused, |exception| set when a trap threw.
  bool DefineProperty(JSObjectRef object,
                      const CefString& key,
                      JSValueRef value,
                      int attributes,
                      JSValueRef* exception);
  bool IsPromise(JSValueRef value);
  JSObjectRef function_prototype() const { return function_prototype_; }

  // Finalizers may not run arbitrary code: references they drop are released
  // once the context is left.
  void DeferRelease(CefRefPtr<CefBaseRefCounted> object);

  // Context stack bookkeeping (context_stack.cc).
  void OnEntered() { ++entered_; }
  void OnLeft();

 private:
  ~V8ContextImpl() override;

  void DestroyWorld();
  void ReleaseDeferred();

  JSContextGroupRef group_;
  JSGlobalContextRef js_;
  Frame* frame_;      // Cleared by Invalidate.
  ScriptHost* host_;  // Cleared by Invalidate.
  bool valid_ = true;
  int entered_ = 0;
  JSObjectRef define_property_ = nullptr;
  JSObjectRef function_prototype_ = nullptr;
  JSObjectRef promise_prototype_ = nullptr;
  std::vector<CefRefPtr<CefBaseRefCounted>> deferred_;

  CEFSIM_IMPLEMENT_REFCOUNTING(V8ContextImpl);
};

V8ContextImpl* AsContextImpl(CefRefPtr<CefV8Context> context);

// The contexts entered on the renderer thread, innermost last.
void PushContext(V8ContextImpl* context);
void PopContext();
V8ContextImpl* CurrentContext();

class ContextScope {
 public:
  explicit ContextScope(V8ContextImpl* context) { PushContext(context); }
  ContextScope(const ContextScope&) = delete;
  ContextScope& operator=(const ContextScope&) = delete;
  ~ContextScope() { PopContext(); }
};

}  // namespace internal
}  // namespace cefsim

#endif  // CEFSIM_SRC_V8_CONTEXT_IMPL_H_
