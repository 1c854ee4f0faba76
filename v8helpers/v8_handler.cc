// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "v8helpers/v8_handler.h"

namespace V8Helpers {

CV8Handler::CV8Handler(CefRefPtr<CefFrame> frame) : m_frame(frame) {}

void CV8Handler::SetFunction(const std::string& name, NativeFunction function) {
  m_functions[name] = function;
}

bool CV8Handler::Execute(const CefString& name,
                         CefRefPtr<CefV8Value> object,
                         const CefV8ValueList& arguments,
                         CefRefPtr<CefV8Value>& retval,
                         CefString& exception) {
  const auto it = m_functions.find(name.ToString());
  if (it == m_functions.end())
    return false;
  it->second(m_frame, arguments);
  return true;
}

void BindFunction(const std::string& name,
                  NativeFunction function,
                  CefRefPtr<CV8Handler> handler,
                  CefRefPtr<CefV8Value> object) {
  handler->SetFunction(name, function);
  CefRefPtr<CefV8Value> script_function =
      CefV8Value::CreateFunction(CefString(name), handler);
  object->SetValue(CefString(name), script_function,
                   V8_PROPERTY_ATTRIBUTE_NONE);
}

}  // namespace V8Helpers
