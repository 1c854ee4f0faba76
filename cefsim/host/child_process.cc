// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "cefsim/host/child_process.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace host {
namespace {

// Standard error beyond this is dropped; the renderer writes one line.
constexpr size_t kMaxStandardError = 1 << 20;

std::string Errno(const char* what) {
  return std::string(what) + ": " + std::strerror(errno);
}

}  // namespace

ChildProcess::~ChildProcess() {
  if (running()) {
    kill(pid_, SIGKILL);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    reaped_ = true;
  }
  if (stderr_reader_.joinable())
    stderr_reader_.join();
}

bool ChildProcess::Start(const ChildOptions& options, std::string* error) {
  if (pid_ > 0) {
    *error = "the child was started already";
    return false;
  }
  // Everything the child needs is made before fork: between fork and exec
  // only async-signal-safe calls are allowed.
  std::vector<std::string> strings;
  // Found from the host's directory, not the child's.
  std::string executable = options.executable;
  if (!executable.empty() && executable[0] != '/') {
    char* absolute = realpath(executable.c_str(), nullptr);
    if (absolute) {
      executable = absolute;
      std::free(absolute);
    }
  }
  strings.push_back(executable);
  strings.insert(strings.end(), options.arguments.begin(),
                 options.arguments.end());
  std::vector<char*> argv;
  for (std::string& text : strings)
    argv.push_back(&text[0]);
  argv.push_back(nullptr);
  const char* directory = options.working_directory.empty()
                              ? nullptr
                              : options.working_directory.c_str();
  struct rlimit address_space;
  address_space.rlim_cur = address_space.rlim_max =
      static_cast<rlim_t>(options.address_space_limit);

  // The child reports a failed start as an errno on |exec_pipe|; a
  // successful exec closes it unwritten.
  int stderr_pipe[2];
  int exec_pipe[2];
  if (pipe2(stderr_pipe, O_CLOEXEC) != 0) {
    *error = Errno("pipe2");
    return false;
  }
  if (pipe2(exec_pipe, O_CLOEXEC) != 0) {
    *error = Errno("pipe2");
    close(stderr_pipe[0]);
    close(stderr_pipe[1]);
    return false;
  }
  const int null_fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
  const pid_t pid = null_fd < 0 ? -1 : fork();
  if (pid == 0) {
    // Each step name fills the report's 5 bytes, its end included.
    const char* step = "exec";
    if (dup2(null_fd, STDIN_FILENO) < 0 ||
        dup2(stderr_pipe[1], STDERR_FILENO) < 0) {
      step = "dup2";
    } else if (options.inherited_fd >= 0 &&
               fcntl(options.inherited_fd, F_SETFD, 0) != 0) {
      step = "fcntl";
    } else if (directory && chdir(directory) != 0) {
      step = "chdir";
    } else if (options.address_space_limit &&
               setrlimit(RLIMIT_AS, &address_space) != 0) {
      step = "rlim";
    } else {
      execv(argv[0], argv.data());
    }
    // One write, so the host reads the report whole.
    const int failure = errno;
    char report[5 + sizeof(failure)];
    std::memcpy(report, step, 5);
    std::memcpy(report + 5, &failure, sizeof(failure));
    (void)!write(exec_pipe[1], report, sizeof(report));
    _exit(127);
  }
  if (pid < 0)
    *error = Errno(null_fd < 0 ? "open /dev/null" : "fork");
  if (null_fd >= 0)
    close(null_fd);
  close(stderr_pipe[1]);
  close(exec_pipe[1]);
  if (pid < 0) {
    close(stderr_pipe[0]);
    close(exec_pipe[0]);
    return false;
  }
  char report[5 + sizeof(int)];
  ssize_t got = 0;
  do {
    got = read(exec_pipe[0], report, sizeof(report));
  } while (got < 0 && errno == EINTR);
  close(exec_pipe[0]);
  if (got > 0) {
    int failure = 0;
    std::memcpy(&failure, report + 5, sizeof(failure));
    *error = std::string(report, strnlen(report, 5)) + " " + executable + ": " +
             std::strerror(failure);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    close(stderr_pipe[0]);
    return false;
  }
  pid_ = pid;
  const int read_fd = stderr_pipe[0];
  stderr_reader_ = std::thread([this, read_fd] { ReadStandardError(read_fd); });
  return true;
}

void ChildProcess::ReadStandardError(int fd) {
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof(buffer));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    std::lock_guard<std::mutex> lock(stderr_mutex_);
    const size_t room = kMaxStandardError - stderr_text_.size();
    stderr_text_.append(buffer, std::min(room, static_cast<size_t>(n)));
  }
  close(fd);
}

ExitStatus ChildProcess::WaitForExit(std::chrono::milliseconds limit) {
  if (pid_ <= 0 || reaped_)
    return status_;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_)
      break;
    if (done < 0 && errno != EINTR) {
      status_ = ExitStatus();
      reaped_ = true;
      return status_;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid_, SIGKILL);
      while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
      }
      status_.timed_out = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  reaped_ = true;
  status_.exited = WIFEXITED(status);
  status_.code = status_.exited ? WEXITSTATUS(status) : -1;
  status_.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  // The child's end of the pipe is closed now; the reader sees its end.
  if (stderr_reader_.joinable())
    stderr_reader_.join();
  return status_;
}

std::string ChildProcess::StandardError() const {
  std::lock_guard<std::mutex> lock(stderr_mutex_);
  return stderr_text_;
}

}  // namespace host
