// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The renderer's end of the channel: whole frames over the inherited socket,
// read and written on the renderer thread, blocking.
#ifndef CEFSIM_RENDERER_CHANNEL_SOCKET_H_
#define CEFSIM_RENDERER_CHANNEL_SOCKET_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace cefsim {
namespace channel {

class ChannelSocket {
 public:
  enum class ReadStatus {
    kFrame,
    kClosed,     // The host closed the channel between frames.
    kTruncated,  // The channel ended inside a frame.
    kOversized,  // A header announced more than kMaxPayloadSize.
    kBroken,     // Reading failed.
  };

  virtual ~ChannelSocket() = default;

  // The next payload; |error| says why there is none.
  virtual ReadStatus ReadFrame(std::vector<uint8_t>* payload,
                               std::string* error) = 0;
  // Waits up to |timeout_ms| (forever when negative) for something to read,
  // the channel's end included; false when the time ran out, or Wake was
  // called, first.
  virtual bool WaitForInput(double timeout_ms) = 0;
  // From any thread: ends the current or next WaitForInput early.
  virtual void Wake() = 0;
  // Writes a whole frame; false, with |error| set, once the host is gone.
  virtual bool WriteFrame(const std::string& bytes, std::string* error) = 0;
};

// The socket named by the value of the channel switch, or null with |error|
// set when it names no open stream socket.
std::unique_ptr<ChannelSocket> OpenChannelSocket(const std::string& fd_text,
                                                 std::string* error);

}  // namespace channel
}  // namespace cefsim

#endif  // CEFSIM_RENDERER_CHANNEL_SOCKET_H_
