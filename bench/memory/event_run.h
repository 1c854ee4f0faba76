// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The memory run: events raised by a page and answered by the host, in
// batches, with the figures taken along the way.
#ifndef BENCH_MEMORY_EVENT_RUN_H_
#define BENCH_MEMORY_EVENT_RUN_H_

#include <string>

#include "bench/memory/process_memory.h"

namespace bench {

struct EventRunPlan {
  int warm_up_events = 1000;
  int events = 100000;
  int batch = 1000;
  // Events after the measured ones, to see whether a growth goes on or
  // settles (the executable run only).
  int then_events = 0;
  // Whether the host answers every event with one for the page.
  bool answer = true;
};

struct ExecutableRunFigures {
  std::string error;      // Empty when the run went through.
  ResidentMemory loaded;  // The page loaded, no event yet.
  ResidentMemory warm;    // After the warm-up events.
  ResidentMemory end;     // After the measured events.
  ResidentMemory then;    // After the events that follow them.
  int received = 0;       // "tick" events that reached the host.
  int answered = 0;       // The last "tock" number the page saw.
  bool clean_exit = false;
};

// Through the real executable, started as a render process under the host
// library: page -> TriggerClientEvent -> host kit, and when the plan says so
// host kit -> uCef.callFunction -> page.
ExecutableRunFigures RunThroughExecutable(const std::string& executable,
                                          const EventRunPlan& plan);

struct InProcessRunFigures {
  int live_loaded = 0;  // The stand-in's live objects with the page open.
  int live_warm = 0;
  int live_end = 0;
  int live_after_close = 0;  // Browser closed, render process gone.
  int received = 0;
};

// The same events through the same product code and stand-in inside this
// process, where the stand-in's count of live objects can be read.
InProcessRunFigures RunInProcess(const EventRunPlan& plan);

}  // namespace bench

#endif  // BENCH_MEMORY_EVENT_RUN_H_
