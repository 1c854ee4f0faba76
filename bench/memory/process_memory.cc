// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "bench/memory/process_memory.h"

#include <fstream>
#include <string>

namespace bench {

ResidentMemory ReadResidentMemory(pid_t pid) {
  ResidentMemory memory;
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:")
      status >> memory.rss_kb;
    else if (key == "VmHWM:")
      status >> memory.peak_rss_kb;
    std::getline(status, key);
  }
  return memory;
}

}  // namespace bench
