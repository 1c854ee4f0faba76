// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// CefV8Context over a v8::Context. As in CEF, each wrapper is valid while
// the context is tracked: a released context invalidates every wrapper of
// it, and GetCurrentContext makes a new wrapper each time.
#ifndef CEFSIM_ENGINE_V8_CONTEXT_IMPL_H_
#define CEFSIM_ENGINE_V8_CONTEXT_IMPL_H_

#include <v8.h>

#include <memory>

#include "cefsim/common/ref_counted.h"
#include "cefsim/engine/engine.h"
#include "include/cef_v8.h"

namespace cefsim {
namespace internal {

class V8ContextImpl : public CefV8Context,
                      public LiveObject,
                      public EngineHandle {
 public:
  V8ContextImpl(v8::Isolate* isolate, v8::Local<v8::Context> context);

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

  // The context; empty once the engine stopped.
  v8::Local<v8::Context> Get();

  // EngineHandle:
  void OnEngineStopped() override;

 private:
  ~V8ContextImpl() override;

  // Weak: a wrapper does not keep a released context alive. The context's
  // record holds it while it is in use.
  v8::Global<v8::Context> handle_;
  std::shared_ptr<ContextState> state_;
  int enter_count_ = 0;

  CEFSIM_IMPLEMENT_REFCOUNTING(V8ContextImpl);
};

V8ContextImpl* AsContextImpl(const CefRefPtr<CefV8Context>& context);

// Compiles and runs |code| in |context|, which the caller has entered; empty
// when it threw, which the caller's TryCatch then holds.
v8::MaybeLocal<v8::Value> CompileAndRun(v8::Local<v8::Context> context,
                                        const CefString& code,
                                        const CefString& script_url,
                                        int start_line);

}  // namespace internal
}  // namespace cefsim

#endif  // CEFSIM_ENGINE_V8_CONTEXT_IMPL_H_
