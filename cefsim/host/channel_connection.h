// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The host's end of the channel: whole frames over a non-blocking socket.
// It writes while it waits to read, so neither side can block the other
// with a large frame.
#ifndef CEFSIM_HOST_CHANNEL_CONNECTION_H_
#define CEFSIM_HOST_CHANNEL_CONNECTION_H_

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace host {

class ChannelConnection {
 public:
  using Deadline = std::chrono::steady_clock::time_point;

  enum class ReadStatus {
    kFrame,
    kTimedOut,
    kClosed,  // The renderer's end closed between frames.
    kBroken,  // It closed inside a frame, announced an oversized one, or
              // the socket failed.
  };

  enum class FlushStatus {
    kFlushed,
    kTimedOut,
    kClosed,  // The renderer went away before it read everything.
  };

  // Takes |fd|, a connected stream socket.
  explicit ChannelConnection(int fd);
  ChannelConnection(const ChannelConnection&) = delete;
  ChannelConnection& operator=(const ChannelConnection&) = delete;
  ~ChannelConnection();

  // Adds bytes to send; they go out while Next or Flush runs. Taken by
  // value: with nothing else queued, a large frame is moved in, not copied.
  void Queue(std::string bytes);

  // The next payload, reading (and writing what is queued) until |deadline|.
  ReadStatus Next(std::vector<uint8_t>* payload,
                  Deadline deadline,
                  std::string* error);

  // Writes everything queued, buffering what arrives meanwhile.
  FlushStatus Flush(Deadline deadline, std::string* error);

  // Closes the socket: the renderer sees the host go away.
  void Close();
  bool open() const { return fd_ >= 0; }
  // For a loop that polls several channels at once: the socket, and whether
  // queued bytes wait for it to take them.
  int fd() const { return fd_; }
  bool has_output() const {
    return !write_broken_ && output_offset_ < output_.size();
  }

 private:
  // A whole payload taken from the input, or false.
  bool TakeFrame(std::vector<uint8_t>* payload,
                 ReadStatus* status,
                 std::string* error);
  // One round of poll, read and write. Past the deadline it still takes
  // what is ready, without waiting; false when it found nothing.
  bool Pump(Deadline deadline);

  int fd_;
  std::string input_;
  size_t input_offset_ = 0;
  std::string output_;
  size_t output_offset_ = 0;
  bool read_closed_ = false;
  bool write_broken_ = false;
  std::string failure_;
};

}  // namespace host

#endif  // CEFSIM_HOST_CHANNEL_CONNECTION_H_
