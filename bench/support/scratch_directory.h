// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// A directory of its own for a renderer run (its cef.log goes there),
// removed afterwards.
#ifndef BENCH_SUPPORT_SCRATCH_DIRECTORY_H_
#define BENCH_SUPPORT_SCRATCH_DIRECTORY_H_

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace bench {

class ScratchDirectory {
 public:
  // /tmp/bramble-<purpose>-XXXXXX, named after the benchmark that leaves it
  // behind if it is killed.
  explicit ScratchDirectory(const std::string& purpose) {
    std::string name = "/tmp/bramble-" + purpose + "-XXXXXX";
    if (mkdtemp(name.data()))
      path_ = name;
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    if (!path_.empty())
      std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace bench

#endif  // BENCH_SUPPORT_SCRATCH_DIRECTORY_H_
