#include "cefsim/browser/local_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cefsim {
namespace browser {
namespace {

cef_errorcode_t OpenError(int error) {
  if (error == ENOENT || error == ENOTDIR || error == ELOOP ||
      error == ENAMETOOLONG) {
    return ERR_FILE_NOT_FOUND;
  }
  return error == EACCES || error == EPERM ? ERR_ACCESS_DENIED : ERR_FAILED;
}

class ScopedFd {
 public:
  explicit ScopedFd(int fd) : fd_(fd) {}
  ~ScopedFd() {
    if (fd_ >= 0)
      close(fd_);
  }
  ScopedFd(const ScopedFd&) = delete;
  ScopedFd& operator=(const ScopedFd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

cef_errorcode_t ReadLocalFile(const std::string& path,
                              size_t limit,
                              std::string* bytes) {
  bytes->clear();
  struct stat info;
  // Checked before opening: opening a FIFO waits for a writer, and opening
  // a device may act on it.
  if (stat(path.c_str(), &info) != 0)
    return OpenError(errno);
  if (!S_ISREG(info.st_mode))
    return ERR_FILE_NOT_FOUND;
  // O_NONBLOCK: the name may have been replaced by a FIFO meanwhile.
  ScopedFd fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0)
    return OpenError(errno);
  if (fstat(fd.get(), &info) != 0)
    return ERR_FAILED;
  if (!S_ISREG(info.st_mode))
    return ERR_FILE_NOT_FOUND;
  if (static_cast<unsigned long long>(info.st_size) > limit)
    return ERR_FILE_TOO_BIG;
  bytes->reserve(static_cast<size_t>(info.st_size));
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t got = read(fd.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0) {
      bytes->clear();
      return ERR_FAILED;
    }
    if (got == 0)
      return ERR_NONE;
    // The file may grow while it is read.
    if (static_cast<size_t>(got) > limit - bytes->size()) {
      bytes->clear();
      return ERR_FILE_TOO_BIG;
    }
    bytes->append(buffer, static_cast<size_t>(got));
  }
}

}  // namespace browser
}  // namespace cefsim
