// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Each payload of the native benchmarks sent both ways through the real
// executable, from the page's call to the host's handler holding the
// values:
//   values:    uCef.triggerEvent('e', args), the kit's dispatcher, the
//              handler given the arguments;
//   JSON text: uCef.triggerEvent('e', [JSON.stringify(args)]), the kit's
//              dispatcher, the handler decoding the text with
//              hostkit::DecodeJsonArgument (CefParseJSON).
// The executable runs as a render process under the stand-in's host side,
// which plays CEF's browser process; the time is wall time, since the path
// spans both processes.
//
//   bramble_whole_path_bench <bramble_subprocess> [--quick] [--json=<file>]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/native/json_peer.h"
#include "bench/native/payload.h"
#include "bench/support/bench_page.h"
#include "bench/support/json_text.h"
#include "bench/support/scratch_directory.h"
#include "cefsim/host/renderer_host.h"
#include "hostkit/client_event_dispatcher.h"
#include "hostkit/json_argument.h"

namespace {

using Clock = std::chrono::steady_clock;

// The page keeps one payload at a time in |payload| and raises its events
// in a loop, so that a round is one script run.
const char kPageScript[] = R"(
var payload = null, text = '';
function raise(json, count) {
  const args = payload;
  if (json) {
    for (let i = 0; i < count; ++i)
      uCef.triggerEvent('e', [JSON.stringify(args)]);
  } else {
    for (let i = 0; i < count; ++i)
      uCef.triggerEvent('e', args);
  }
}
)";

struct Way {
  const char* name;
  bool json;
};
const Way kWays[] = {{"values", false}, {"json", true}};

class WholePath {
 public:
  bool Start(const std::string& executable, const std::string& directory) {
    host::RendererOptions options;
    options.executable = executable;
    options.working_directory = directory;  // The renderer's cef.log.
    options.timeout = std::chrono::seconds(120);
    const bench::BenchPage page =
        bench::StartBenchPage(host_, options, kPageScript);
    if (!page.frame)
      return Fail(page.error);
    frame_ = page.frame;
    dispatcher_.SetHandler(
        "e", [this](CefRefPtr<CefFrame>, const hostkit::ClientEvent& event) {
          ++received_;
          held_values_ = event.arguments;
          if (!json_)
            return;
          hostkit::JsonArgument argument =
              hostkit::DecodeJsonArgument(event.arguments, 0);
          if (!argument.ok() && error_.empty())
            error_ = argument.error;
          held_json_ = argument.value;
        });
    host_.SetMessageHandler([this](const host::ReceivedMessage& received) {
      dispatcher_.Dispatch(received.frame, received.message);
    });
    return true;
  }

  // Puts |payload|'s arguments into the page, in pieces that stay well
  // below the channel's frame size.
  bool Load(const bench::PayloadCase& payload) {
    if (!payload.script.empty())
      return Run("payload = " + payload.script + ";");
    const std::string json = bench::ArgumentsJson(payload);
    constexpr size_t kPiece = 1 << 20;
    if (!Run("text = '';"))
      return false;
    // The texts hold letters, digits and JSON's punctuation: no quote or
    // backslash to escape in a single-quoted literal.
    for (size_t at = 0; at < json.size(); at += kPiece) {
      if (!Run("text += '" + json.substr(at, kPiece) + "';"))
        return false;
    }
    return Run("payload = JSON.parse(text); text = '';");
  }

  // |count| events the way |json| says; the wall time per event in µs, or
  // a negative number when the events did not all arrive.
  double Raise(bool json, int count) {
    json_ = json;
    received_ = 0;
    const Clock::time_point start = Clock::now();
    const bool ran = Run("raise(" + std::string(json ? "true" : "false") +
                         ", " + std::to_string(count) + ");") &&
                     host_.WaitForPending();
    const double elapsed =
        std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    if (!ran || received_ != count) {
      std::string why = std::to_string(received_) + " of " +
                        std::to_string(count) + " events arrived";
      for (const host::RendererReport& report : host_.TakeReports()) {
        if (report.kind == host::RendererReport::Kind::kMessageDropped)
          why += "; the renderer dropped one: " + report.detail;
      }
      Fail(why + (host_.failed() ? "; " + host_.error() : ""));
      return -1;
    }
    return elapsed / count;
  }

  // Whether the values the handler holds are the payload's.
  bool Holds(const bench::PayloadCase& payload, bool json) const {
    const bench::Datum expected = bench::Datum::List(payload.arguments);
    if (json)
      return bench::MatchesDatum(held_json_, expected);
    if (!held_values_.list())
      return false;
    CefRefPtr<CefValue> value = CefValue::Create();
    value->SetList(held_values_->Copy());
    return bench::MatchesDatum(value, expected);
  }

  void Quit() {
    host_.Quit();
    host_.WaitForExit();
  }

  // The UTF-8 size of the last JSON text, outside the timed path.
  size_t text_bytes() const {
    return held_values_.list() ? held_values_.GetString(0).ToString().size()
                               : 0;
  }
  bool failed() const { return host_.failed(); }
  void clear_error() { error_.clear(); }
  const std::string& error() const { return error_; }

 private:
  bool Run(const std::string& code) {
    const cefsim::channel::ScriptOutcome outcome =
        host_.ExecuteJavaScript(frame_, bench::Utf16(code));
    if (!outcome.ok)
      return Fail("script: " + outcome.exception + " " + host_.error());
    return true;
  }

  bool Fail(const std::string& why) {
    if (error_.empty())
      error_ = why;
    return false;
  }

  host::RendererHost host_;
  CefRefPtr<CefFrame> frame_;
  hostkit::ClientEventDispatcher dispatcher_;
  bool json_ = false;
  int received_ = 0;
  hostkit::EventArguments held_values_;
  CefRefPtr<CefValue> held_json_;
  std::string error_;
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string executable, json_path;
  bool quick = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--quick")
      quick = true;
    else if (arg.rfind("--json=", 0) == 0)
      json_path = arg.substr(7);
    else
      executable = arg;
  }
  if (executable.empty()) {
    std::fprintf(stderr,
                 "usage: %s <bramble_subprocess> [--quick] [--json=<file>]\n",
                 argv[0]);
    return 2;
  }
  // Rounds alternate the two ways; each round runs for about this long.
  const int rounds = quick ? 1 : 5;
  const double round_us = quick ? 20e3 : 200e3;
  const int max_events = quick ? 20 : 2000;

  const bench::ScratchDirectory directory("whole-path");
  WholePath path;
  std::string rows;
  std::string error;  // What ended the run early.
  if (!path.Start(executable, directory.path()))
    error = path.error();
  auto add_row = [&rows](const std::string& row) {
    rows += (rows.empty() ? "    " : ",\n    ") + row;
  };
  for (const bench::PayloadCase& payload : bench::PayloadCases()) {
    if (!error.empty())
      break;
    path.clear_error();
    if (!path.Load(payload)) {
      error = payload.name + ": " + path.error();
      break;
    }
    std::string case_error;
    double median[2] = {0, 0};
    int counts[2] = {1, 1};
    size_t text_bytes = 0;
    for (int w = 0; w < 2; ++w) {
      // One event first: the values are checked, and its time sets how
      // many events make a round.
      const double once = path.Raise(kWays[w].json, 1);
      if (once < 0 || !path.Holds(payload, kWays[w].json)) {
        case_error = std::string(kWays[w].name) + ": " +
                     (path.error().empty() ? "the host holds other values"
                                           : path.error());
        break;
      }
      if (kWays[w].json)
        text_bytes = path.text_bytes();
      counts[w] = std::clamp(static_cast<int>(std::ceil(round_us / once)), 1,
                             max_events);
    }
    std::vector<double> times[2];
    for (int round = 0; round < rounds && case_error.empty(); ++round) {
      for (int k = 0; k < 2; ++k) {
        const int w = round % 2 ? 1 - k : k;
        const double us = path.Raise(kWays[w].json, counts[w]);
        if (us < 0) {
          case_error = std::string(kWays[w].name) + ": " + path.error();
          break;
        }
        times[w].push_back(us);
      }
    }
    if (!case_error.empty()) {
      std::printf("%-26s %s\n", payload.name.c_str(), case_error.c_str());
      add_row("{\"case\": " + bench::JsonString(payload.name) +
              ", \"error\": " + bench::JsonString(case_error) + "}");
      if (path.failed()) {
        error = "the session ended";
        break;
      }
      continue;
    }
    for (int w = 0; w < 2; ++w)
      median[w] = Median(times[w]);
    std::printf("%-26s values %12.2f us  json %12.2f us  json / values %.2f\n",
                payload.name.c_str(), median[0], median[1],
                median[1] / median[0]);
    std::fflush(stdout);
    char row[512];
    std::snprintf(row, sizeof(row),
                  "{\"case\": %s, \"elements\": %lld, \"unit\": %s, "
                  "\"values_us\": %.3f, \"json_us\": %.3f, "
                  "\"values_events\": %d, \"json_events\": %d, "
                  "\"json_text_bytes\": %zu}",
                  bench::JsonString(payload.name).c_str(),
                  static_cast<long long>(payload.elements),
                  bench::JsonString(payload.unit).c_str(), median[0], median[1],
                  counts[0], counts[1], text_bytes);
    add_row(row);
  }
  path.Quit();

  if (!error.empty())
    std::fprintf(stderr, "whole path: %s\n", error.c_str());
  if (!json_path.empty()) {
    std::ofstream out(json_path);
    out << "{\n  \"rounds\": " << rounds
        << ",\n  \"error\": " << bench::JsonString(error)
        << ",\n  \"cases\": [\n"
        << rows << "\n  ]\n}\n";
  }
  return error.empty() ? 0 : 1;
}
