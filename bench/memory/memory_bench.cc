// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Memory over many events: 100,000 events raised by a page and answered by
// the host, through the real executable (resident size of the render
// process) and through the same code in this process (the stand-in's count
// of live objects, which only the process itself can read).
//   bramble_memory_bench <executable> [--json=<file>] [--events=N]
//                        [--warm-up=N] [--then=N]
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "bench/memory/event_run.h"
#include "bench/support/json_text.h"

namespace {

// Puts one event plan through three runs in turn: one way through the executable, round trip
// through the executable, and in process. Their figures become rows of text, printed as a table
// and, when a path was given, written as JSON. Memory after the warm-up is the baseline, so
// first-use costs are kept apart from growth over the later events. A failed executable run does
// not stop the others; it is reported at once and counts again in the exit status.
std::string Kb(long kb) {
  char text[32];
  std::snprintf(text, sizeof(text), "%.1f MB", kb / 1024.0);
  return text;
}

// The sign is always printed, so growth and shrinkage can be told apart: from 10240 to 11264 kB
// gives "+1.00 MB".
std::string DeltaKb(long from, long to) {
  char text[32];
  std::snprintf(text, sizeof(text), "%+.2f MB", (to - from) / 1024.0);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: %s <executable> [--json=<file>] [--events=N]"
                 " [--warm-up=N] [--then=N]\n",
                 argv[0]);
    return 2;
  }
  const std::string executable = argv[1];
  std::string json_path;
  bench::EventRunPlan plan;
  // Each substr offset is the length of its prefix, such as 9 for "--events=", and must change
  // with it. Arguments that match no prefix are ignored, a repeated option takes its last value,
  // and std::stoi throws on text that is not a number.
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--json=", 0) == 0)
      json_path = arg.substr(7);
    else if (arg.rfind("--events=", 0) == 0)
      plan.events = std::stoi(arg.substr(9));
    else if (arg.rfind("--warm-up=", 0) == 0)
      plan.warm_up_events = std::stoi(arg.substr(10));
    else if (arg.rfind("--then=", 0) == 0)
      plan.then_events = std::stoi(arg.substr(7));
  }

  // Copied after the options are parsed, so that this run raises the same number of events with
  // the host's answers switched off.
  bench::EventRunPlan one_way = plan;
  one_way.answer = false;
  const bench::ExecutableRunFigures up =
      bench::RunThroughExecutable(executable, one_way);
  const bench::ExecutableRunFigures out =
      bench::RunThroughExecutable(executable, plan);
  const bench::InProcessRunFigures in = bench::RunInProcess(plan);
  for (const bench::ExecutableRunFigures* run : {&up, &out}) {
    if (!run->error.empty()) {
      std::fprintf(stderr, "run through the executable failed: %s\n",
                   run->error.c_str());
    }
  }

  // With 1000 warm-up events, 5000 events and 2000 further ones, total is 6000 and raised is 8000.
  // The "end" sample is taken at total, before the further events.
  const int total = plan.warm_up_events + plan.events;
  const int raised = total + plan.then_events;
  const std::string start =
      " after the first " + std::to_string(plan.warm_up_events) + " events";
  const std::string end = " after " + std::to_string(total) + " events";
  struct Row {
    std::string figure, value, target;
  };
  std::vector<Row> rows;
  for (const auto& [title, run] :
       {std::pair<const char*, const bench::ExecutableRunFigures*>(
            "page to host", &up),
        {"round trip", &out}}) {
    const std::string prefix = std::string(title) + ": ";
    rows.push_back({prefix + "events that reached the host",
                    std::to_string(run->received), std::to_string(raised)});
    // Without answers the page sees no "tock", so only the round trip has this row. Events are
    // numbered from 0, hence 7999 is the last answer expected for 8000 raised.
    if (run == &out) {
      rows.push_back({prefix + "last answer the page saw",
                      std::to_string(run->answered),
                      std::to_string(raised - 1)});
    }
    rows.push_back({prefix + "renderer peak resident size, page loaded",
                    Kb(run->loaded.peak_rss_kb), ""});
    rows.push_back({prefix + "renderer peak resident size" + start + " (start)",
                    Kb(run->warm.peak_rss_kb), ""});
    rows.push_back({prefix + "renderer peak resident size" + end + " (end)",
                    Kb(run->end.peak_rss_kb), ""});
    // Both samples are high-water marks of the same process, so a difference of zero means the
    // events after the warm-up fitted within a peak already reached.
    rows.push_back({prefix + "peak resident size, end − start",
                    DeltaKb(run->warm.peak_rss_kb, run->end.peak_rss_kb),
                    "≤ +2 MB"});
    if (plan.then_events > 0) {
      rows.push_back({prefix + "renderer peak resident size after a further " +
                          std::to_string(plan.then_events) + " events",
                      Kb(run->then.peak_rss_kb), ""});
      rows.push_back({prefix + "peak resident size, over those further " +
                          std::to_string(plan.then_events) + " events",
                      DeltaKb(run->end.peak_rss_kb, run->then.peak_rss_kb),
                      ""});
    }
    rows.push_back({prefix + "renderer exit after Quit",
                    run->clean_exit ? "0 (clean)" : "not clean", "0"});
  }
  // RunInProcess goes through the warm-up and the main events but not the further ones, so these
  // counts stop at total.
  rows.push_back(
      {"in process, round trip: live stand-in objects, page loaded / start / "
       "end",
       std::to_string(in.live_loaded) + " / " + std::to_string(in.live_warm) +
           " / " + std::to_string(in.live_end),
       "no growth"});
  rows.push_back({"in process: live stand-in objects after the browser closed",
                  std::to_string(in.live_after_close), "0"});
  for (const Row& row : rows)
    std::printf("%-80s %s\n", row.figure.c_str(), row.value.c_str());

  if (!json_path.empty()) {
    std::ofstream json(json_path);
    // This description is written as raw JSON text, unlike the fields that go through JsonString,
    // so its literals must stay free of quotes and backslashes that would need escaping.
    json << "{\n  \"description\": \"" << raised
         << " events, each raised by the page with uCef.triggerEvent (a "
            "number, a string, an array of three, an object), in batches of "
         << plan.batch
         << "; in the round trip the host kit answers each with "
            "uCef.callFunction. Resident sizes are the render process's (the "
            "real executable under the stand-in's host side); the live-object "
            "count "
            "is read where the stand-in runs in-process.\",\n  \"rows\": "
            "[\n";
    for (size_t i = 0; i < rows.size(); ++i) {
      json << "    {\"figure\": " << bench::JsonString(rows[i].figure)
           << ", \"value\": " << bench::JsonString(rows[i].value)
           << ", \"target\": " << bench::JsonString(rows[i].target) << "}"
           << (i + 1 < rows.size() ? "," : "") << "\n";
    }
    // The two errors are joined without a separator; an empty string means that neither run
    // reported one.
    json << "  ],\n  \"error\": " << bench::JsonString(up.error + out.error)
         << "\n}\n";
  }
  // Success needs both executable runs free of errors and no live object left after the browser
  // closed. The other targets in the rows are for the reader and do not affect the status.
  return up.error.empty() && out.error.empty() && in.live_after_close == 0 ? 0
                                                                           : 1;
}
