// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Promises rejected with no handler, reported on the console as Blink's
// RejectedPromises does (third_party/blink/renderer/bindings/core/v8/
// rejected_promises.cc): queued when V8 says so, dropped from the queue
// when a handler is added, and reported in a later task, once the
// microtasks of this one had their chance to add one, as an error
// "Uncaught (in promise) ..." (ThreadDebugger::PromiseRejected's text).
// Chromium reports nothing else to CEF's console handler: a handler added
// after the report revokes it in DevTools only. The stand-in fires no
// unhandledrejection event, so no listener can cancel the report.
#ifndef CEFSIM_ENGINE_REJECTED_PROMISES_H_
#define CEFSIM_ENGINE_REJECTED_PROMISES_H_

#include <v8.h>

namespace cefsim {
namespace internal {

// The isolate's promise reject callback (V8Initializer's
// PromiseRejectHandlerInMainThread).
void OnPromiseReject(v8::PromiseRejectMessage data);

}  // namespace internal
}  // namespace cefsim

#endif  // CEFSIM_ENGINE_REJECTED_PROMISES_H_
