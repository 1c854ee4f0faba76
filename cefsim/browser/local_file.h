// Reading a page or a script from this machine's files without hanging
// the UI thread that reads it: only regular files, and only up to a size.
#ifndef CEFSIM_BROWSER_LOCAL_FILE_H_
#define CEFSIM_BROWSER_LOCAL_FILE_H_

#include <cstddef>
#include <string>

#include "include/internal/cef_types.h"

namespace cefsim {
namespace browser {

// The largest file read. A page's scripts reach the renderer in one channel
// message, which carries at most 128 MiB (Mojo's kMaximumMojoMessageSize,
// content/app/mojo/mojo_init.cc), so no larger file could run; V8's own
// limit on a script's length (v8::String::kMaxLength, 2^29 - 24 units in
// V8 10.2) lies above it.
constexpr size_t kMaxFileSize = size_t{128} << 20;

// The bytes of the regular file at |path|, at most |limit| of them.
// ERR_FILE_NOT_FOUND when there is none or it is anything but a regular
// file (a directory, FIFO, socket or device: Chromium's file loader sends
// a directory as not found with its kFail policy, and would block on a
// FIFO's open or read none of a device's bytes, whose size is 0);
// ERR_ACCESS_DENIED when it cannot be opened for reading; ERR_FILE_TOO_BIG
// when it holds more than |limit| bytes; ERR_FAILED when reading fails.
cef_errorcode_t ReadLocalFile(const std::string& path,
                              size_t limit,
                              std::string* bytes);

}  // namespace browser
}  // namespace cefsim

#endif  // CEFSIM_BROWSER_LOCAL_FILE_H_
