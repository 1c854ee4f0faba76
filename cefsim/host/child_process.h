// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// A child process started with a chosen current directory and one inherited
// descriptor, whose standard error is collected and whose exit is awaited
// with a time limit.
#ifndef CEFSIM_HOST_CHILD_PROCESS_H_
#define CEFSIM_HOST_CHILD_PROCESS_H_

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace host {

struct ChildOptions {
  std::string executable;
  std::vector<std::string> arguments;  // After argv[0].
  std::string working_directory;       // Empty: the host's.
  int inherited_fd = -1;               // Left open in the child.
  // The child's address space in bytes (RLIMIT_AS); 0 leaves it as it is.
  size_t address_space_limit = 0;
};

struct ExitStatus {
  bool exited = false;     // Ended by returning or exit(); |code| holds how.
  int code = -1;           // 0..255, as the shell reports it.
  int signal = 0;          // The signal that ended it, when not |exited|.
  bool timed_out = false;  // It was still running at the limit and killed.
};

class ChildProcess {
 public:
  ChildProcess() = default;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  // Kills and reaps a child that is still running.
  ~ChildProcess();

  bool Start(const ChildOptions& options, std::string* error);

  // Waits up to |limit| for the child to end; kills it at the limit. Once
  // the child has ended, returns the same status on every call.
  ExitStatus WaitForExit(std::chrono::milliseconds limit);

  // What the child wrote to standard error so far.
  std::string StandardError() const;

  pid_t pid() const { return pid_; }
  bool running() const { return pid_ > 0 && !reaped_; }

 private:
  void ReadStandardError(int fd);

  pid_t pid_ = -1;
  bool reaped_ = false;
  ExitStatus status_;
  std::thread stderr_reader_;
  mutable std::mutex stderr_mutex_;
  std::string stderr_text_;
};

}  // namespace host

#endif  // CEFSIM_HOST_CHILD_PROCESS_H_
