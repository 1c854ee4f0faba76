// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// CefRegisterExtension records; RenderProcess runs the code in new contexts.
// Blink's registry (ScriptController::RegisterExtensionIfNeeded) keeps the
// first extension of a name and drops a later one; CEF still answers true.
#include "cefsim/renderer/extension_registry.h"
#include "include/cef_task.h"

namespace cefsim {
namespace {

std::vector<Extension>& Extensions() {
  static std::vector<Extension>* extensions = new std::vector<Extension>();
  return *extensions;
}

}  // namespace

const std::vector<Extension>& RegisteredExtensions() {
  return Extensions();
}

void ClearRegisteredExtensions() {
  Extensions().clear();
}

}  // namespace cefsim

bool CefRegisterExtension(const CefString& extension_name,
                          const CefString& javascript_code,
                          CefRefPtr<CefV8Handler> handler) {
  // CEF_REQUIRE_RT_RETURN(false) in libcef/renderer/v8_impl.cc.
  if (!CefCurrentlyOn(TID_RENDERER))
    return false;
  for (const cefsim::Extension& extension : cefsim::Extensions()) {
    if (extension.name == extension_name)
      return true;
  }
  cefsim::Extensions().push_back({extension_name, javascript_code, handler});
  return true;
}
