// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Dispatches script calls of native functions by name.
#ifndef V8HELPERS_V8_HANDLER_H_
#define V8HELPERS_V8_HANDLER_H_

#include <map>
#include <string>

#include "include/cef_frame.h"
#include "include/cef_v8.h"

namespace V8Helpers {

// A native function: learns only the frame of the calling context and the
// script call's arguments.
typedef void (*NativeFunction)(CefRefPtr<CefFrame> frame,
                               const CefV8ValueList& arguments);

// One per script context. Every script function created with it dispatches
// through Execute to the native function stored under the function's name.
class CV8Handler : public CefV8Handler {
 public:
  explicit CV8Handler(CefRefPtr<CefFrame> frame);
  CV8Handler(const CV8Handler&) = delete;
  CV8Handler& operator=(const CV8Handler&) = delete;

  // Adds |function| under |name|, or replaces the function already there.
  void SetFunction(const std::string& name, NativeFunction function);

  // CefV8Handler: true when a function was found and called. Neither the
  // return value nor the exception text is ever set.
  bool Execute(const CefString& name,
               CefRefPtr<CefV8Value> object,
               const CefV8ValueList& arguments,
               CefRefPtr<CefV8Value>& retval,
               CefString& exception) override;

 private:
  ~CV8Handler() override = default;

  // Declared before the table, so the table goes first on destruction.
  CefRefPtr<CefFrame> m_frame;
  // Keyed by UTF-8 name, exact bytes.
  std::map<std::string, NativeFunction> m_functions;

  IMPLEMENT_REFCOUNTING(CV8Handler);
};

// Stores |function| in |handler| under |name| and sets on |object| a script
// function of that name created with |handler|.
void BindFunction(const std::string& name,
                  NativeFunction function,
                  CefRefPtr<CV8Handler> handler,
                  CefRefPtr<CefV8Value> object);

}  // namespace V8Helpers

#endif  // V8HELPERS_V8_HANDLER_H_
