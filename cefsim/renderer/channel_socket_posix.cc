// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "cefsim/channel/channel.h"
#include "cefsim/renderer/channel_socket.h"

namespace cefsim {
namespace channel {
namespace {

class PosixChannelSocket : public ChannelSocket {
 public:
  // |wake_read| and |wake_write| are a non-blocking pipe's two ends.
  PosixChannelSocket(int fd, int wake_read, int wake_write)
      : fd_(fd), wake_read_(wake_read), wake_write_(wake_write) {}
  ~PosixChannelSocket() override {
    close(fd_);
    close(wake_read_);
    close(wake_write_);
  }

  ReadStatus ReadFrame(std::vector<uint8_t>* payload,
                       std::string* error) override {
    uint8_t header[kHeaderSize];
    size_t got = 0;
    if (!ReadFully(header, sizeof(header), &got, error))
      return ReadStatus::kBroken;
    // Nothing read means the channel ended between two frames; a partial header means it ended
    // inside one.
    if (got == 0) {
      *error = "the host closed the channel";
      return ReadStatus::kClosed;
    }
    if (got < sizeof(header)) {
      *error = "truncated frame: the channel ended inside a frame header";
      return ReadStatus::kTruncated;
    }
    const uint32_t size = PayloadSize(header);
    // Checked before the resize, so a header alone cannot make the process allocate more than
    // kMaxPayloadSize.
    if (size > kMaxPayloadSize) {
      *error = "oversized frame: " + std::to_string(size) +
               " bytes announced, at most " + std::to_string(kMaxPayloadSize);
      return ReadStatus::kOversized;
    }
    payload->resize(size);
    // A size of 0 reads nothing, leaves |got| at 0 and still yields kFrame with an empty payload.
    if (!ReadFully(payload->data(), size, &got, error))
      return ReadStatus::kBroken;
    if (got < size) {
      *error = "truncated frame: " + std::to_string(got) + " of " +
               std::to_string(size) + " bytes before the channel ended";
      return ReadStatus::kTruncated;
    }
    return ReadStatus::kFrame;
  }

  bool WaitForInput(double timeout_ms) override {
    pollfd entries[2] = {{fd_, POLLIN, 0}, {wake_read_, POLLIN, 0}};
    // Rounded up: a timer is never run before it is due.
    const int wait =
        timeout_ms < 0 ? -1
                       : static_cast<int>(std::ceil(std::min(timeout_ms, 6e7)));
    for (;;) {
      const int ready = poll(entries, 2, wait);
      if (ready < 0 && errno == EINTR)
        continue;
      if (ready > 0 && entries[1].revents != 0) {
        // A wake posted before this point is seen by the caller's next
        // look at its work; a later one leaves a byte for the next poll.
        wake_pending_.store(false);
        char bytes[64];
        while (read(wake_read_, bytes, sizeof(bytes)) > 0) {
        }
      }
      // An error is for ReadFrame to report.
      return ready < 0 || entries[0].revents != 0;
    }
  }

  void Wake() override {
    if (wake_pending_.exchange(true))
      return;
    const char byte = 0;
    // A full pipe has woken the loop already.
    while (write(wake_write_, &byte, 1) < 0 && errno == EINTR) {
    }
  }

  bool WriteFrame(const std::string& bytes, std::string* error) override {
    // The bytes go out as they are, so the caller must already have put the header in front.
    size_t sent = 0;
    while (sent < bytes.size()) {
      // No SIGPIPE: a host that is gone is an error to report, not a signal.
      const ssize_t n =
          send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR)
        continue;
      if (n <= 0) {
        *error = std::string("the host went away: ") + std::strerror(errno);
        return false;
      }
      sent += static_cast<size_t>(n);
    }
    return true;
  }

 private:
  // Reads until |size| bytes or the end of the channel; |got| tells which.
  bool ReadFully(void* buffer, size_t size, size_t* got, std::string* error) {
    *got = 0;
    while (*got < size) {
      const ssize_t n =
          recv(fd_, static_cast<char*>(buffer) + *got, size - *got, 0);
      if (n < 0 && errno == EINTR)
        continue;
      if (n < 0 && errno == ECONNRESET)
        return true;  // Gone: counts as the end of the channel.
      if (n < 0) {
        *error =
            std::string("reading the channel failed: ") + std::strerror(errno);
        return false;
      }
      // The end of the channel is no failure here: if 4 of 10 bytes came first, |got| stays 4 and
      // ReadFrame reports a truncated frame.
      if (n == 0)
        return true;
      *got += static_cast<size_t>(n);
    }
    return true;
  }

  const int fd_;
  const int wake_read_;
  const int wake_write_;
  std::atomic<bool> wake_pending_{false};
};

bool MakeWakePipe(int ends[2], std::string* error) {
  if (pipe(ends) != 0) {
    *error = std::string("no pipe to wake the render thread: ") +
             std::strerror(errno);
    return false;
  }
  for (int i = 0; i < 2; ++i) {
    fcntl(ends[i], F_SETFL, fcntl(ends[i], F_GETFL) | O_NONBLOCK);
    fcntl(ends[i], F_SETFD, FD_CLOEXEC);
  }
  return true;
}

}  // namespace

std::unique_ptr<ChannelSocket> OpenChannelSocket(const std::string& fd_text,
                                                 std::string* error) {
  char* end = nullptr;
  errno = 0;
  const long fd = std::strtol(fd_text.c_str(), &end, 10);
  if (fd_text.empty() || *end != '\0' || errno != 0 || fd < 0 || fd > 65535) {
    *error = "--" + std::string(kChannelFdSwitch) + "=" + fd_text +
             " names no file descriptor";
    return nullptr;
  }
  int type = 0;
  socklen_t length = sizeof(type);
  if (getsockopt(static_cast<int>(fd), SOL_SOCKET, SO_TYPE, &type, &length) !=
          0 ||
      type != SOCK_STREAM) {
    *error = "file descriptor " + fd_text + " is not a stream socket";
    return nullptr;
  }
  int wake[2];
  if (!MakeWakePipe(wake, error))
    return nullptr;
  return std::make_unique<PosixChannelSocket>(static_cast<int>(fd), wake[0],
                                              wake[1]);
}

}  // namespace channel
}  // namespace cefsim
