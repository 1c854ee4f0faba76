// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "v8helpers/context_setup.h"

#include "include/wrapper/cef_helpers.h"
#include "message/client_object.h"
#include "v8helpers/trigger_event_callback.h"
#include "v8helpers/v8_handler.h"

namespace V8Helpers {

void SetUpScriptContext(CefRefPtr<CefFrame> frame,
                        CefRefPtr<CefV8Context> context) {
  CEF_REQUIRE_RENDERER_THREAD();
  CefRefPtr<CefV8Value> global = context->GetGlobal();
  CefRefPtr<CV8Handler> handler(new CV8Handler(frame));
  CefRefPtr<CefV8Value> client = CefV8Value::CreateObject(nullptr, nullptr);
  // `client` reaches the global object only once it has its function.
  BindFunction(client_object::kTriggerEvent, TriggerEventCallback, handler,
               client);
  global->SetValue(client_object::kGlobalName, client,
                   V8_PROPERTY_ATTRIBUTE_NONE);
}

}  // namespace V8Helpers
