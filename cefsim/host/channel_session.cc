// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "cefsim/host/channel_session.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "cefsim/common/overloaded.h"

namespace host {

namespace channel = cefsim::channel;
using cefsim::Overloaded;

namespace {

// A renderer that never stops sending cannot hold the host's loop in one
// Receive.
constexpr int kFramesPerReceive = 256;

}  // namespace

// Runs one renderer as a child process and matches its replies to requests by id. Post only queues
// a frame and marks its id pending; the bytes move when Receive, one of the reply waits or
// SendRawBytes drives the connection. After the hello, each incoming frame goes through Handle,
// which gives a reply to its callback or stores it for WaitForReply, and passes other kinds to the
// listener. The first error is kept and marks the session as failed, after which nothing more is
// posted or read.
ChannelSession::ChannelSession(Listener* listener) : listener_(listener) {}

ChannelSession::~ChannelSession() {
  // Closed before the child is killed, so a renderer still running sees the
  // host go.
  connection_.reset();
}

ChannelSession::Deadline ChannelSession::NextDeadline() const {
  // Counted from the moment of the call. The reply waits take it once, before their loops, so a
  // renderer that keeps sending other frames does not extend them.
  return std::chrono::steady_clock::now() + options_.timeout;
}

bool ChannelSession::Fail(const std::string& error) {
  // failed() tests for a non-empty error_, so |error| must have text for the session to end.
  if (error_.empty())
    error_ = error;
  return false;
}

bool ChannelSession::Start(const RendererOptions& options) {
  options_ = options;
  int fds[2];
  // Close-on-exec keeps other programs the host starts from holding either end open. The
  // renderer's end is handed to ChildProcess explicitly, below.
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
    return Fail(std::string("socketpair: ") + std::strerror(errno));
  ChildOptions child;
  child.executable = options.executable;
  child.working_directory = options.working_directory;
  // The switch tells the renderer which descriptor is its channel: if fds[1] is 7, it ends in
  // "=7". It must name the same descriptor as inherited_fd.
  child.arguments = {"--type=renderer",
                     "--" + std::string(channel::kChannelFdSwitch) + "=" +
                         std::to_string(fds[1])};
  child.arguments.insert(child.arguments.end(), options.extra_arguments.begin(),
                         options.extra_arguments.end());
  child.inherited_fd = fds[1];
  child.address_space_limit = options.address_space_limit;
  std::string error;
  const bool started = child_.Start(child, &error);
  // The host's copy of the renderer's end goes once the child has been started. While it stayed
  // open, the host would not see the channel close when the renderer exits.
  close(fds[1]);
  // Made even when the launch failed, so that fds[0] has an owner to close it.
  connection_ = std::make_unique<ChannelConnection>(fds[0]);
  if (!started)
    return Fail("starting " + options.executable + ": " + error);
  if (!options.handshake)
    return true;

  std::string bytes;
  channel::EncodeHostFrame(channel::Hello(), &bytes, &error);
  // Only queued here; the Next below sends it while waiting for the renderer's hello.
  connection_->Queue(bytes);
  std::vector<uint8_t> payload;
  if (connection_->Next(&payload, NextDeadline(), &error) !=
      ChannelConnection::ReadStatus::kFrame) {
    return Fail("no hello from the renderer: " + error);
  }
  channel::RendererFrame frame;
  if (channel::DecodeRendererFrame(payload.data(), payload.size(), &frame,
                                   &error) != channel::DecodeStatus::kDecoded) {
    return Fail("the renderer's hello: " + error);
  }
  const channel::Hello* hello = std::get_if<channel::Hello>(&frame);
  if (!hello)
    return Fail("the renderer's first frame is not a hello");
  // The versions must be equal; an older or a newer renderer is refused alike.
  if (hello->version != channel::kProtocolVersion) {
    return Fail("the renderer speaks protocol version " +
                std::to_string(hello->version));
  }
  return true;
}

uint32_t ChannelSession::Post(channel::RequestBody body) {
  if (failed() || !connection_)
    return 0;
  // Ids start at 1, leaving 0 to mean "not sent". A refused request still uses up its id: if 5 is
  // refused, the next one is 6.
  const uint32_t id = next_request_id_++;
  std::string bytes;
  std::string error;
  if (!channel::EncodeHostFrame(channel::Request{id, std::move(body)}, &bytes,
                                &error)) {
    listener_->OnRequestRefused("request " + std::to_string(id) +
                                " not sent: " + error);
    return 0;
  }
  connection_->Queue(std::move(bytes));
  // Recorded only after encoding succeeded, so a refused request never holds up WaitForPending.
  pending_.insert(id);
  return id;
}

uint32_t ChannelSession::Post(channel::RequestBody body,
                              ReplyCallback on_reply) {
  const uint32_t id = Post(std::move(body));
  // Registering after Post is early enough: Post does not read, so the reply cannot have been
  // handled yet. For a request that was not sent, |on_reply| is dropped uncalled.
  if (id != 0)
    reply_callbacks_[id] = std::move(on_reply);
  return id;
}

bool ChannelSession::Receive(std::chrono::milliseconds wait) {
  if (failed() || !connection_)
    return false;
  Deadline deadline = std::chrono::steady_clock::now() + wait;
  // With |wait| at 100 ms and a first frame after 30 ms, the deadline moves to that moment, and
  // later rounds take only what is ready. Frames beyond the limit stay for the next Receive.
  for (int handled = 0; handled < kFramesPerReceive; ++handled) {
    std::vector<uint8_t> payload;
    std::string error;
    const ChannelConnection::ReadStatus status =
        connection_->Next(&payload, deadline, &error);
    if (status == ChannelConnection::ReadStatus::kTimedOut)
      return true;
    if (status != ChannelConnection::ReadStatus::kFrame)
      return Fail(error);
    if (!Handle(payload))
      return false;
    // What came is handled: take what else is ready, then return rather
    // than wait out the rest of |wait|.
    deadline = std::min(deadline, std::chrono::steady_clock::now());
  }
  return true;
}

bool ChannelSession::Pump(Deadline deadline) {
  std::vector<uint8_t> payload;
  std::string error;
  // Unlike in Receive, a timeout here fails the session, because a caller is waiting for an
  // answer. It needs a connection, which a non-zero id from Post or an entry in pending_ implies.
  if (connection_->Next(&payload, deadline, &error) !=
      ChannelConnection::ReadStatus::kFrame) {
    return Fail(error);
  }
  return Handle(payload);
}

bool ChannelSession::Handle(const std::vector<uint8_t>& payload) {
  std::string error;
  channel::RendererFrame frame;
  if (channel::DecodeRendererFrame(payload.data(), payload.size(), &frame,
                                   &error) != channel::DecodeStatus::kDecoded) {
    return Fail("from the renderer: " + error);
  }
  // One handler per kind of frame: a kind without one does not compile.
  return std::visit(Overloaded{
                        [&](channel::Hello&) {
                          return Fail("a second hello from the renderer");
                        },
                        [&](channel::Reply& reply) {
                          // Erasing first means a second reply to the same request finds nothing
                          // and fails the session. It also means the request no longer counts as
                          // pending while its callback runs.
                          if (pending_.erase(reply.request_id) == 0) {
                            return Fail("a reply to request " +
                                        std::to_string(reply.request_id) +
                                        ", which is not pending");
                          }
                          auto callback =
                              reply_callbacks_.find(reply.request_id);
                          if (callback == reply_callbacks_.end()) {
                            replies_[reply.request_id] = std::move(reply.body);
                            return true;
                          }
                          // Moved out and erased before the call, so a callback that posts again
                          // finds the map settled, and the function being run does not depend on
                          // its entry.
                          ReplyCallback on_reply = std::move(callback->second);
                          reply_callbacks_.erase(callback);
                          if (on_reply)
                            on_reply(std::move(reply.body));
                          return true;
                        },
                        [&](channel::ProcessMessage& sent) {
                          listener_->OnProcessMessage(std::move(sent));
                          return true;
                        },
                        [&](channel::UncaughtException& report) {
                          listener_->OnUncaughtException(report);
                          return true;
                        },
                        [&](channel::MessageDropped& report) {
                          listener_->OnMessageDropped(report);
                          return true;
                        },
                        [&](channel::ConsoleMessage& report) {
                          listener_->OnConsoleMessage(report);
                          return true;
                        },
                    },
                    frame);
}

bool ChannelSession::WaitForReply(uint32_t id, channel::ReplyBody* reply) {
  // Lets Request pass on the result of Post directly: a request that was not sent fails at once.
  if (id == 0)
    return false;
  const Deadline deadline = NextDeadline();
  for (;;) {
    // Looked up before failed() is tested, so a reply that arrived before the session failed can
    // still be collected. A request posted with a callback never appears here, so its id must not
    // be waited for.
    auto it = replies_.find(id);
    if (it != replies_.end()) {
      *reply = std::move(it->second);
      replies_.erase(it);
      return true;
    }
    // Handles whatever frame comes next, so listeners and other requests' callbacks can run inside
    // this wait.
    if (failed() || !Pump(deadline))
      return false;
  }
}

bool ChannelSession::Request(channel::RequestBody body,
                             channel::ReplyBody* reply) {
  return WaitForReply(Post(std::move(body)), reply);
}

bool ChannelSession::WaitForPending() {
  const Deadline deadline = NextDeadline();
  // Tested again after each frame, so requests posted by listeners or callbacks are waited for
  // too, all under the one deadline. Replies wanted through WaitForReply must be collected before
  // this call, which discards the stored ones at its end.
  while (!pending_.empty()) {
    if (failed() || !Pump(deadline))
      return false;
  }
  // Replies nobody waits for.
  replies_.clear();
  // With nothing pending the loop does not run, and an earlier failure shows only here.
  return !failed();
}

ExitStatus ChannelSession::WaitForExit() {
  return WaitForExit(options_.timeout);
}

ExitStatus ChannelSession::WaitForExit(std::chrono::milliseconds limit) {
  // Waits on the process alone: the channel is not driven meanwhile, so queued requests are not
  // sent.
  return child_.WaitForExit(limit);
}

bool ChannelSession::SendRawBytes(const std::string& bytes) {
  if (!connection_)
    return false;
  // Goes behind frames already queued, and Flush then sends them all. A failure is returned but
  // not recorded, so the session does not count as failed because of it.
  connection_->Queue(bytes);
  std::string error;
  return connection_->Flush(NextDeadline(), &error) ==
         ChannelConnection::FlushStatus::kFlushed;
}

void ChannelSession::CloseChannel() {
  // The connection object stays, with its descriptor at -1. The session is not yet failed; the
  // next Receive or wait that reads finds the channel closed and fails it.
  if (connection_)
    connection_->Close();
}

}  // namespace host
