// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The render process driven by a host over the channel: browsers, page loads,
// scripts and navigations on the host's requests; process messages and
// uncaught exceptions back to it.
#ifndef CEFSIM_RENDERER_CHANNEL_RENDERER_H_
#define CEFSIM_RENDERER_CHANNEL_RENDERER_H_

#include "cefsim/renderer/channel_socket.h"
#include "include/cef_app.h"
#include "include/cef_command_line.h"

namespace cefsim {
namespace channel {

// Runs until the host asks to quit (kExitQuit), goes away (kExitHostLost) or
// sends what cannot be read (kExitBadInput); the last two print one line on
// standard error. Returns the exit code.
int RunChannelRenderer(CefRefPtr<CefApp> app,
                       CefRefPtr<CefCommandLine> command_line,
                       ChannelSocket* socket);

}  // namespace channel
}  // namespace cefsim

#endif  // CEFSIM_RENDERER_CHANNEL_RENDERER_H_
