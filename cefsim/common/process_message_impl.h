// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Stand-in side of CefProcessMessage: what sending does to a message.
#ifndef CEFSIM_COMMON_PROCESS_MESSAGE_IMPL_H_
#define CEFSIM_COMMON_PROCESS_MESSAGE_IMPL_H_

#include "include/cef_process_message.h"

namespace cefsim {
namespace internal {

// Sends |message| as CEF's frames do: its argument list is taken out, so
// |message| is invalid after and so is every reference into its arguments.
// Returns what the browser process gets, a new read-only message with those
// arguments; null when |message| was invalid or not the stand-in's.
CefRefPtr<CefProcessMessage> TakeForSending(
    CefRefPtr<CefProcessMessage> message);

}  // namespace internal
}  // namespace cefsim

#endif  // CEFSIM_COMMON_PROCESS_MESSAGE_IMPL_H_
