// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "cefsim/renderer/renderer_main.h"

#include <cstdio>
#include <memory>
#include <string>

#include "cefsim/channel/channel.h"
#include "cefsim/common/utf.h"
#include "cefsim/renderer/channel_renderer.h"
#include "cefsim/renderer/channel_socket.h"
#include "cefsim/renderer/render_process.h"

namespace cefsim {
namespace internal {

int RunRenderProcess(CefRefPtr<CefApp> app,
                     CefRefPtr<CefCommandLine> command_line,
                     int exit_code) {
  const CefString channel_switch = FromUtf8(channel::kChannelFdSwitch);
  if (!command_line->HasSwitch(channel_switch)) {
    RenderProcess process(app);
    process.Start();
    return exit_code;
  }
  std::string error;
  std::unique_ptr<channel::ChannelSocket> socket = channel::OpenChannelSocket(
      ToUtf8(command_line->GetSwitchValue(channel_switch)), &error);
  if (!socket) {
    std::fprintf(stderr, "cefsim renderer: %s\n", error.c_str());
    return channel::kExitBadChannel;
  }
  return channel::RunChannelRenderer(app, command_line, socket.get());
}

}  // namespace internal
}  // namespace cefsim
