// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// AbortController and AbortSignal as Blink has them (core/dom/
// abort_controller.cc, abort_signal.cc): abort(reason) once, the abort
// algorithms (addEventListener's signal) before the 'abort' event,
// AbortSignal.abort() and AbortSignal.timeout(). Chromium 108 has no
// AbortSignal.any().
#ifndef CEFSIM_ENGINE_PAGE_ABORT_H_
#define CEFSIM_ENGINE_PAGE_ABORT_H_

#include <v8.h>

namespace cefsim {
namespace internal {

bool IsAbortSignal(v8::Local<v8::Context> context, v8::Local<v8::Value> value);
bool IsAbortSignalAborted(v8::Local<v8::Context> context,
                          v8::Local<v8::Value> signal);
// |algorithm| runs (with no arguments) when |signal| aborts, before its
// 'abort' event; never for one already aborted.
void AddAbortAlgorithm(v8::Local<v8::Context> context,
                       v8::Local<v8::Object> signal,
                       v8::Local<v8::Function> algorithm);

// AbortController and AbortSignal on the context's global; after
// InstallEventTarget and InstallTimers.
void InstallAbort(v8::Local<v8::Context> context);

}  // namespace internal
}  // namespace cefsim

#endif  // CEFSIM_ENGINE_PAGE_ABORT_H_
