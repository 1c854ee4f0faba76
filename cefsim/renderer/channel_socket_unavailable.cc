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
