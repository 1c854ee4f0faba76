// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// One renderer and the channel to it: the executable started as a render
// process with the channel, the hellos, and every request matched with its
// reply. What the renderer sends between replies goes to a listener. Every
// wait is bounded by the timeout; a renderer that overruns it is killed.
// Use it on one thread.
#ifndef CEFSIM_HOST_CHANNEL_SESSION_H_
#define CEFSIM_HOST_CHANNEL_SESSION_H_

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cefsim/channel/channel.h"
#include "cefsim/host/channel_connection.h"
#include "cefsim/host/child_process.h"

namespace host {

struct RendererOptions {
  std::string executable;
  std::string working_directory;  // Empty: the host's.
  // After --type=renderer and the channel switch.
  std::vector<std::string> extra_arguments;
  // Bounds each wait: for the hello, a reply, pending requests, the exit.
  std::chrono::milliseconds timeout{std::chrono::seconds(20)};
  // Without it Start only launches the process; the test then speaks first.
  bool handshake = true;
  // The renderer's address space in bytes; 0 leaves it as it is. The
  // shipping renderer is a 32-bit process: 4 GB at most.
  size_t address_space_limit = 0;
};

class ChannelSession {
 public:
  // What the renderer sends besides replies, as it arrives. Listeners may
  // post requests.
  class Listener {
   public:
    virtual void OnProcessMessage(cefsim::channel::ProcessMessage sent) = 0;
    virtual void OnUncaughtException(
        const cefsim::channel::UncaughtException& report) = 0;
    virtual void OnMessageDropped(
        const cefsim::channel::MessageDropped& report) = 0;
    virtual void OnConsoleMessage(
        const cefsim::channel::ConsoleMessage& report) = 0;
    // A request that the channel cannot carry (over kMaxPayloadSize, as Mojo
    // refuses a message over its limit) was not sent; the session goes on.
    virtual void OnRequestRefused(const std::string& reason) = 0;

   protected:
    virtual ~Listener() = default;
  };

  explicit ChannelSession(Listener* listener);
  ChannelSession(const ChannelSession&) = delete;
  ChannelSession& operator=(const ChannelSession&) = delete;
  // Closes the channel, then kills a renderer that is still running.
  ~ChannelSession();

  // Launches the renderer and, unless told otherwise, exchanges hellos.
  bool Start(const RendererOptions& options);

  using ReplyCallback = std::function<void(cefsim::channel::ReplyBody reply)>;

  // Sends a request without waiting; its id, or 0 once the session failed
  // or when the request has no wire form. Such a request is refused alone:
  // the listener hears why, and the session goes on.
  uint32_t Post(cefsim::channel::RequestBody body);
  // The same, with the reply handed to |on_reply| as it arrives (dropped
  // when |on_reply| is empty) instead of kept for WaitForReply.
  uint32_t Post(cefsim::channel::RequestBody body, ReplyCallback on_reply);
  // Handles what the renderer sends, for a host that runs a loop of its
  // own: waits up to |wait| for the first frame, then handles what else is
  // ready and returns. A quiet renderer is no failure here.
  bool Receive(std::chrono::milliseconds wait);
  // The channel's socket for a loop that polls several (-1 once closed or
  // failed), and whether bytes wait to be written to it.
  int fd() const { return failed() || !connection_ ? -1 : connection_->fd(); }
  bool has_output() const { return connection_ && connection_->has_output(); }
  // No request is waiting for its reply.
  bool idle() const { return pending_.empty(); }
  bool WaitForReply(uint32_t id, cefsim::channel::ReplyBody* reply);
  // Post, then WaitForReply.
  bool Request(cefsim::channel::RequestBody body,
               cefsim::channel::ReplyBody* reply);
  // Waits until every posted request is answered, including those that
  // listeners post meanwhile.
  bool WaitForPending();

  ExitStatus WaitForExit();
  // The same with a limit of its own; 0 kills a renderer still running.
  ExitStatus WaitForExit(std::chrono::milliseconds limit);

  // Ends the session with |error| (the first one stays); always false.
  bool Fail(const std::string& error);
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  std::string StandardError() const { return child_.StandardError(); }
  pid_t pid() const { return child_.pid(); }

  // For tests of the renderer's defences: bytes written at once, whatever
  // they hold, and the host going away as far as the renderer can tell.
  bool SendRawBytes(const std::string& bytes);
  void CloseChannel();

 private:
  using Deadline = ChannelConnection::Deadline;

  Deadline NextDeadline() const;
  // Reads and handles one frame from the renderer.
  bool Pump(Deadline deadline);
  bool Handle(const std::vector<uint8_t>& payload);

  Listener* const listener_;
  RendererOptions options_;
  ChildProcess child_;
  std::unique_ptr<ChannelConnection> connection_;
  std::string error_;
  uint32_t next_request_id_ = 1;
  std::set<uint32_t> pending_;
  std::map<uint32_t, cefsim::channel::ReplyBody> replies_;
  std::map<uint32_t, ReplyCallback> reply_callbacks_;
};

}  // namespace host

#endif  // CEFSIM_HOST_CHANNEL_SESSION_H_
