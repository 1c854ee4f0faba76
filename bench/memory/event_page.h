// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The page that the memory run loads: it raises "tick" events in batches
// and keeps the "tock" events the host answers with.
#ifndef BENCH_MEMORY_EVENT_PAGE_H_
#define BENCH_MEMORY_EVENT_PAGE_H_

#include <string>

namespace bench {

extern const char kEventPageScript[];

// A script that raises |count| "tick" events, numbered from |first|.
std::string RaiseEventsScript(int first, int count);

}  // namespace bench

#endif  // BENCH_MEMORY_EVENT_PAGE_H_
