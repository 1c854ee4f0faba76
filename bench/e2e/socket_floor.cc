// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "bench/e2e/socket_floor.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace bench {
namespace {

// Blocks in poll as the channel's ends do, so the floor has the same
// wake-ups a frame has.
bool Exchange(int fd, const char* out, char* in, size_t bytes) {
  size_t sent = 0;
  while (sent < bytes) {
    const ssize_t n = send(fd, out + sent, bytes - sent, MSG_NOSIGNAL);
    if (n <= 0)
      return false;
    sent += static_cast<size_t>(n);
  }
  size_t got = 0;
  while (got < bytes) {
    pollfd entry = {fd, POLLIN, 0};
    if (poll(&entry, 1, -1) < 0)
      return false;
    const ssize_t n = recv(fd, in + got, bytes - got, 0);
    if (n <= 0)
      return false;
    got += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

double SocketPingPongMedianUs(size_t bytes, int rounds) {
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
    return -1;
  const int warm_up = std::max(10, rounds / 10);
  const pid_t child = fork();
  if (child < 0)
    return -1;
  std::string out(bytes, 'p');
  std::string in(bytes, '\0');
  if (child == 0) {
    close(fds[0]);
    // Echoes until the parent closes its end.
    for (;;) {
      size_t got = 0;
      while (got < bytes) {
        pollfd entry = {fds[1], POLLIN, 0};
        poll(&entry, 1, -1);
        const ssize_t n = recv(fds[1], &in[got], bytes - got, 0);
        if (n <= 0)
          _exit(0);
        got += static_cast<size_t>(n);
      }
      if (send(fds[1], in.data(), bytes, MSG_NOSIGNAL) !=
          static_cast<ssize_t>(bytes))
        _exit(0);
    }
  }
  close(fds[1]);
  std::vector<double> times;
  bool ok = true;
  for (int i = 0; ok && i < warm_up + rounds; ++i) {
    const auto start = std::chrono::steady_clock::now();
    ok = Exchange(fds[0], out.data(), &in[0], bytes);
    const auto end = std::chrono::steady_clock::now();
    if (i >= warm_up)
      times.push_back(
          std::chrono::duration<double, std::micro>(end - start).count());
  }
  close(fds[0]);
  waitpid(child, nullptr, 0);
  if (!ok || times.empty())
    return -1;
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace bench
