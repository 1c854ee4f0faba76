// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The transport's floor: a message of |bytes| and its echo over a Unix
// stream socket between this process and a child, the least that any
// request between two processes here can cost.
#ifndef BENCH_E2E_SOCKET_FLOOR_H_
#define BENCH_E2E_SOCKET_FLOOR_H_

#include <cstddef>

namespace bench {

// The median round trip in microseconds over |rounds| after a warm-up, or
// a negative number when the child could not be started.
double SocketPingPongMedianUs(size_t bytes, int rounds);

}  // namespace bench

#endif  // BENCH_E2E_SOCKET_FLOOR_H_
