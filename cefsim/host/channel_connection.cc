// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "cefsim/host/channel_connection.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "cefsim/channel/channel.h"

namespace host {

using cefsim::channel::kHeaderSize;
using cefsim::channel::kMaxPayloadSize;

// Moves length-prefixed frames over a socket it owns until Close, keeping unread input and unsent
// output in two strings, each with an offset to its first live byte. Next and Flush both loop over
// Pump, which does one poll with at most one recv and one send, and TakeFrame cuts payloads out of
// the input. Pump only records an ended or failed connection in flags, so Next can still hand out
// frames that arrived earlier before it reports the end.
ChannelConnection::ChannelConnection(int fd) : fd_(fd) {
  const int flags = fcntl(fd_, F_GETFL);
  fcntl(fd_, F_SETFL, flags | O_NONBLOCK);
}

ChannelConnection::~ChannelConnection() {
  Close();
}

void ChannelConnection::Close() {
  // May run twice, from a caller and then from the destructor; the -1 keeps the second run from
  // closing a descriptor number that has since been reused.
  if (fd_ >= 0)
    close(fd_);
  fd_ = -1;
}

void ChannelConnection::Queue(std::string bytes) {
  // With everything sent, the old string is replaced and its offset must restart at 0. Otherwise
  // new bytes go behind the unsent ones, which keeps the frames in order.
  if (output_offset_ == output_.size()) {
    output_ = std::move(bytes);
    output_offset_ = 0;
    return;
  }
  output_.append(bytes);
}

bool ChannelConnection::TakeFrame(std::vector<uint8_t>* payload,
                                  ReadStatus* status,
                                  std::string* error) {
  // True means that |status| is decided, not that a payload was taken: an oversized announcement
  // also returns true, with kBroken.
  const size_t buffered = input_.size() - input_offset_;
  if (buffered < kHeaderSize)
    return false;
  const auto* data =
      reinterpret_cast<const uint8_t*>(input_.data()) + input_offset_;
  const uint32_t size = cefsim::channel::PayloadSize(data);
  // Checked as soon as the header is in, so an oversized frame is refused without buffering its
  // payload.
  if (size > kMaxPayloadSize) {
    *error =
        "the renderer announced a frame of " + std::to_string(size) + " bytes";
    *status = ReadStatus::kBroken;
    return true;
  }
  // The subtraction cannot wrap, since a whole header is known to be buffered.
  if (buffered - kHeaderSize < size)
    return false;
  payload->assign(data + kHeaderSize, data + kHeaderSize + size);
  input_offset_ += kHeaderSize + size;
  // Drop consumed bytes now and then rather than on every frame.
  if (input_offset_ > (1 << 20) || input_offset_ == input_.size()) {
    // Erasing shifts the unread tail to the front, so it waits until over 1,048,576 bytes are
    // consumed or no tail is left.
    input_.erase(0, input_offset_);
    input_offset_ = 0;
  }
  *status = ReadStatus::kFrame;
  return true;
}

bool ChannelConnection::Pump(Deadline deadline) {
  const bool want_write = has_output();
  // POLLOUT is requested only with output waiting; a socket with room would otherwise end every
  // wait at once.
  pollfd entry = {fd_, static_cast<short>(POLLIN | (want_write ? POLLOUT : 0)),
                  0};
  // To the nanosecond: a wait cut to whole milliseconds and padded by one
  // slept past frames that had arrived.
  const auto left = std::max(Deadline::duration::zero(),
                             deadline - std::chrono::steady_clock::now());
  // With 1.5 s left, this gives 1 second and 500,000,000 nanoseconds. A passed deadline gives
  // zero, so ppoll only looks.
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
  const timespec wait = {
      static_cast<time_t>(seconds.count()),
      static_cast<long>(
          std::chrono::duration_cast<std::chrono::nanoseconds>(left - seconds)
              .count())};
  const int ready = ppoll(&entry, 1, &wait, nullptr);
  // A wait that ran out returns true, and the caller's next round polls with zero time; only that
  // round can report false.
  if (ready == 0 && left == Deadline::duration::zero())
    return false;
  if (ready < 0 && errno != EINTR) {
    failure_ = std::string("poll: ") + std::strerror(errno);
    read_closed_ = true;
    return true;
  }
  if (ready <= 0)
    return true;
  if (entry.revents & (POLLIN | POLLHUP | POLLERR)) {
    char buffer[64 * 1024];
    const ssize_t n = recv(fd_, buffer, sizeof(buffer), 0);
    if (n > 0) {
      input_.append(buffer, static_cast<size_t>(n));
    } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
      // A reset counts as an ordinary close and leaves failure_ empty, so Next judges it by
      // whether part of a frame is buffered.
      if (n < 0 && errno != ECONNRESET)
        failure_ = std::string("recv: ") + std::strerror(errno);
      read_closed_ = true;
    }
  }
  if (want_write && (entry.revents & (POLLOUT | POLLERR))) {
    // MSG_NOSIGNAL turns a write to a vanished peer into an error instead of a SIGPIPE. A partial
    // send just advances the offset.
    const ssize_t n = send(fd_, output_.data() + output_offset_,
                           output_.size() - output_offset_, MSG_NOSIGNAL);
    if (n > 0) {
      output_offset_ += static_cast<size_t>(n);
    } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
      // The renderer is gone; what it wrote before going can still be read.
      write_broken_ = true;
    }
  }
  return true;
}

ChannelConnection::ReadStatus ChannelConnection::Next(
    std::vector<uint8_t>* payload,
    Deadline deadline,
    std::string* error) {
  if (fd_ < 0) {
    *error = "the channel is closed";
    return ReadStatus::kClosed;
  }
  for (;;) {
    ReadStatus status = ReadStatus::kFrame;
    // Buffered frames come before the read_closed_ test, so what the renderer sent before closing
    // is still delivered.
    if (TakeFrame(payload, &status, error))
      return status;
    if (read_closed_) {
      if (!failure_.empty()) {
        *error = failure_;
        return ReadStatus::kBroken;
      }
      if (input_offset_ < input_.size()) {
        *error = "the renderer's channel ended inside a frame";
        return ReadStatus::kBroken;
      }
      *error = "the renderer closed the channel";
      return ReadStatus::kClosed;
    }
    if (!Pump(deadline)) {
      *error = "no frame from the renderer in time";
      return ReadStatus::kTimedOut;
    }
  }
}

ChannelConnection::FlushStatus ChannelConnection::Flush(Deadline deadline,
                                                        std::string* error) {
  if (fd_ < 0) {
    *error = "the channel is closed";
    return FlushStatus::kClosed;
  }
  while (output_offset_ < output_.size()) {
    if (write_broken_ || read_closed_) {
      *error = "the renderer went away before reading everything";
      return FlushStatus::kClosed;
    }
    if (!Pump(deadline)) {
      *error = "the renderer did not read in time";
      return FlushStatus::kTimedOut;
    }
  }
  return FlushStatus::kFlushed;
}

}  // namespace host
