// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Script extensions recorded by CefRegisterExtension, in registration order.
#ifndef CEFSIM_RENDERER_EXTENSION_REGISTRY_H_
#define CEFSIM_RENDERER_EXTENSION_REGISTRY_H_

#include <vector>

#include "include/cef_v8.h"

namespace cefsim {

struct Extension {
  CefString name;
  CefString code;
  CefRefPtr<CefV8Handler> handler;
};

const std::vector<Extension>& RegisteredExtensions();

// A render process starts and ends with none (RenderProcess does this).
void ClearRegisteredExtensions();

}  // namespace cefsim

#endif  // CEFSIM_RENDERER_EXTENSION_REGISTRY_H_
