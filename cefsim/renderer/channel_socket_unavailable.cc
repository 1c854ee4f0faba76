// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Builds without POSIX sockets have no channel.
#include "cefsim/renderer/channel_socket.h"

namespace cefsim {
namespace channel {

std::unique_ptr<ChannelSocket> OpenChannelSocket(const std::string& fd_text,
                                                 std::string* error) {
  *error = "no channel on this platform (descriptor " + fd_text + ")";
  return nullptr;
}

}  // namespace channel
}  // namespace cefsim
