// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Where the render process's memory goes over many events: the memory run's
// page and host answers in this process, with V8's own heap figures after
// every 25,000 events and after a full collection at the end.
//   bramble_v8_heap_probe [round-trip|page-to-host|host-scripts]
//                         [--events=N] [--js-flags="<V8 flags>"]
// host-scripts runs only what the host adds per answer: one distinct script
// (`answered = N;`) per event, no event and no product code.
#include <malloc.h>
#include <unistd.h>
#include <v8.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/bramble_app.h"
#include "bench/memory/event_page.h"
#include "bench/memory/process_memory.h"
#include "cefsim/test_api/counters.h"
#include "cefsim/test_api/in_process_renderer.h"
#include "hostkit/call_function_script.h"
#include "hostkit/client_event_decoder.h"

namespace {

constexpr int kBatch = 1000;
constexpr int kReportEvery = 25000;

void Report(const char* when, int events) {
  v8::HeapStatistics heap;
  v8::Isolate::GetCurrent()->GetHeapStatistics(&heap);
  const bench::ResidentMemory memory = bench::ReadResidentMemory(getpid());
  // malloc's blocks in use: what C++ code (product, stand-in, V8's own
  // tables) holds outside V8's heap.
  const struct mallinfo2 blocks = mallinfo2();
  std::printf(
      "%-24s %7d events: resident %6.1f MB (peak %6.1f MB), V8 heap used "
      "%6.1f MB of %6.1f MB, malloc in use %6.1f MB of %6.1f MB, live "
      "stand-in objects %d\n",
      when, events, memory.rss_kb / 1024.0, memory.peak_rss_kb / 1024.0,
      heap.used_heap_size() / 1048576.0, heap.total_heap_size() / 1048576.0,
      (blocks.uordblks + blocks.hblkhd) / 1048576.0,
      (blocks.arena + blocks.hblkhd) / 1048576.0, cefsim::LiveObjectCount());
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = "round-trip";
  int events = 300000;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--events=", 0) == 0) {
      events = std::stoi(arg.substr(9));
    } else if (arg.rfind("--js-flags=", 0) == 0) {
      // Before the stand-in sets V8 up, as Chromium reads --js-flags.
      const std::string flags = arg.substr(11);
      v8::V8::SetFlagsFromString(flags.c_str(), flags.size());
    } else if (arg == "round-trip" || arg == "page-to-host" ||
               arg == "host-scripts") {
      mode = arg;
    } else {
      std::fprintf(stderr,
                   "usage: %s [round-trip|page-to-host|host-scripts] "
                   "[--events=N] [--js-flags=...]\n",
                   argv[0]);
      return 2;
    }
  }

  cefsim::InProcessRenderer renderer(new bramble_app());
  CefRefPtr<cefsim::Browser> browser =
      renderer.OpenBrowser("https://bench.test/");
  CefRefPtr<cefsim::Frame> frame = browser->main_frame();
  renderer.Run(frame, bench::kEventPageScript);

  auto batch = [&](int first) {
    if (mode == "host-scripts") {
      for (int i = first; i < first + kBatch; ++i)
        renderer.Run(frame, "answered = " + std::to_string(i) + ";");
      return;
    }
    renderer.Run(frame, bench::RaiseEventsScript(first, kBatch));
    std::vector<cefsim::SentMessage> sent = renderer.sent().Take();
    if (mode == "page-to-host")
      return;
    for (const cefsim::SentMessage& message : sent) {
      hostkit::DecodeResult decoded =
          hostkit::DecodeClientEvent(message.message);
      if (decoded.status == hostkit::DecodeStatus::kDecoded)
        hostkit::DeliverEvent(frame, "tock", decoded.event.arguments);
    }
  };

  std::printf("%s\n", mode.c_str());
  Report("page loaded", 0);
  for (int done = 0; done < events; done += kBatch) {
    batch(done);
    if ((done + kBatch) % kReportEvery == 0)
      Report("", done + kBatch);
  }
  // What a memory-pressure signal would give back: garbage and caches.
  v8::Isolate::GetCurrent()->LowMemoryNotification();
  Report("after a full collection", events);
  renderer.process().CloseBrowser(browser);
  return 0;
}
