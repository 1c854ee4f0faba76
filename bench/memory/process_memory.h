// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Resident memory of a process, from /proc/<pid>/status.
#ifndef BENCH_MEMORY_PROCESS_MEMORY_H_
#define BENCH_MEMORY_PROCESS_MEMORY_H_

#include <sys/types.h>

namespace bench {

struct ResidentMemory {
  long rss_kb = -1;       // VmRSS: resident now.
  long peak_rss_kb = -1;  // VmHWM: the most it has been resident.
};

ResidentMemory ReadResidentMemory(pid_t pid);

}  // namespace bench

#endif  // BENCH_MEMORY_PROCESS_MEMORY_H_
