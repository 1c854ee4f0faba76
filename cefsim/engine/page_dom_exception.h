// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// DOMException as Blink defines it (core/dom/dom_exception.cc): a name, a
// message and the legacy code of that name, on a prototype whose own
// prototype is Error.prototype (WebIDL's [ExceptionClass]).
#ifndef CEFSIM_ENGINE_PAGE_DOM_EXCEPTION_H_
#define CEFSIM_ENGINE_PAGE_DOM_EXCEPTION_H_

#include <v8.h>

#include <string>

namespace cefsim {
namespace internal {

// A DOMException of |context|; empty if it could not be made.
v8::MaybeLocal<v8::Object> NewDOMException(v8::Local<v8::Context> context,
                                           const std::string& name,
                                           const std::string& message);
// The name and message of |object| when it is a DOMException.
bool ReadDOMException(v8::Local<v8::Context> context,
                      v8::Local<v8::Value> object,
                      std::string* name,
                      std::string* message);
// Throws one made in the current context.
void ThrowDOMException(v8::Isolate* isolate,
                       const std::string& name,
                       const std::string& message);

}  // namespace internal
}  // namespace cefsim

#endif  // CEFSIM_ENGINE_PAGE_DOM_EXCEPTION_H_
