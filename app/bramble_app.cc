// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "app/bramble_app.h"

#include "include/cef_v8.h"
#include "script/extension_code.h"
#include "v8helpers/context_setup.h"

void bramble_app::OnBeforeCommandLineProcessing(
    const CefString& process_type,
    CefRefPtr<CefCommandLine> command_line) {
  // Every process type gets it, and it is appended even when present: the
  // command line is not consulted.
  command_line->AppendSwitch(CefString("allow-file-access-from-files"));
}

CefRefPtr<CefRenderProcessHandler> bramble_app::GetRenderProcessHandler() {
  return this;
}

void bramble_app::OnWebKitInitialized() {
  const CefString code(kExtensionCode);
  const CefString name("cefExtension");
  // The script reaches native code only through the global `client`, which
  // each context gets in OnContextCreated, so no handler is registered.
  CefRegisterExtension(name, code, nullptr);
}

void bramble_app::OnContextCreated(CefRefPtr<CefBrowser> browser,
                                   CefRefPtr<CefFrame> frame,
                                   CefRefPtr<CefV8Context> context) {
  V8Helpers::SetUpScriptContext(frame, context);
}
