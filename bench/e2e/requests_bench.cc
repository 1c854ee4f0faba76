// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The request layer through the real executable, under the stand-in's
// CEF browser-process API, as a host runs it: script/requests.js in a page
// served over https, the host kit's RequestRouter answering at once.
//   round trip: a page awaiting one request after another; the time between
//               the handler's calls is one request's whole round trip, page
//               call to promise settled (median and 99th percentile);
//   events:     one plain event each way, host DeliverEvent to the page's
//               uCef.addEvent callback and its uCef.triggerEvent back;
//   in flight:  requests per second with 1, 10 and 100 outstanding;
//   memory:     what a pending request holds, in the host (its heap) and in
//               the render process (resident size, by pages of 4 KiB).
//
//   bramble_requests_bench <bramble_subprocess> [--quick] [--json=<file>]
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "bench/e2e/socket_floor.h"
#include "bench/memory/process_memory.h"
#include "bench/support/scratch_directory.h"
#include "cefsim/test_api/memory_pages.h"
#include "hostkit/call_function_script.h"
#include "hostkit/client_event_decoder.h"
#include "hostkit/request_router.h"
#include "include/cef_app.h"
#include "include/cef_browser.h"
#include "include/cef_client.h"
#include "include/cef_scheme.h"
#include "message/requests.h"

namespace {

using Clock = std::chrono::steady_clock;

// Reads to the end of the stream without asking for a size, which also suits /proc files, whose
// reported size is zero. A file that cannot be opened gives an empty string: main takes that as a
// missing script, and RendererChild then finds no matching parent for a process that has just
// gone.
std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)),
                     std::istreambuf_iterator<char>());
}

const char kPageScript[] = R"(<script>
async function sequential(n) {
  for (let i = 0; i < n; ++i)
    await uCefHost.request('echo', [i]);
  uCef.triggerEvent('done', []);
}
function inFlight(k, n) {
  let started = 0, settled = 0;
  const next = () => {
    if (started === n)
      return;
    ++started;
    uCefHost.request('echo', [started], {timeout: 0}).then(() => {
      if (++settled === n)
        uCef.triggerEvent('done', []);
      else
        next();
    });
  };
  for (let i = 0; i < k; ++i)
    next();
}
uCef.addEvent('ping', (i) => uCef.triggerEvent('pong', [i]));
async function answers(bytes, n) {
  try {
    for (let i = 0; i < n; ++i) {
      const [text] = await uCefHost.request('answer', [bytes]);
      if (text.length !== bytes)
        throw new Error('an answer of ' + text.length + ' units');
    }
  } catch (e) {
    uCef.triggerEvent('failed', [String(e)]);
  }
  uCef.triggerEvent('done', []);
}
function hold(n) {
  for (let i = 0; i < n; ++i)
    uCefHost.request('hold', [], {timeout: 0});
}
</script>)";

class Client : public CefClient,
               public CefLifeSpanHandler,
               public CefLoadHandler {
 public:
  Client() {
    router.SetHandler(
        "echo", [this](const hostkit::Request& request, hostkit::Reply reply) {
          calls.push_back(Clock::now());
          reply.Resolve(request.arguments.Copy());
        });
    // An answer of range(0) ASCII units; the clock starts at the call, so
    // a gap is one answer's whole way (see Gaps).
    router.SetHandler("answer", [this](const hostkit::Request& request,
                                       hostkit::Reply reply) {
      calls.push_back(Clock::now());
      // A page's number may arrive as a double (ToCefValue).
      const double bytes = request.arguments->GetType(0) == VTYPE_INT
                               ? request.arguments->GetInt(0)
                               : request.arguments->GetDouble(0);
      CefRefPtr<CefListValue> values = CefListValue::Create();
      values->SetString(0, std::string(static_cast<size_t>(bytes), 'x'));
      reply.Resolve(values);
    });
    router.SetHandler("hold",
                      [this](const hostkit::Request&, hostkit::Reply reply) {
                        held.push_back(reply);
                      });
    router.SetProblemHandler([this](const hostkit::RequestProblem& problem) {
      ++problems;
      std::fprintf(stderr, "problem: %s %s\n",
                   hostkit::RequestProblemName(problem.kind),
                   problem.detail.c_str());
    });
  }
  CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override { return this; }
  CefRefPtr<CefLoadHandler> GetLoadHandler() override { return this; }
  bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser,
                                CefRefPtr<CefFrame> frame,
                                CefProcessId source,
                                CefRefPtr<CefProcessMessage> message) override {
    if (router.OnProcessMessageReceived(browser, frame, source, message))
      return true;
    hostkit::DecodeResult decoded = hostkit::DecodeClientEvent(message);
    if (decoded.status != hostkit::DecodeStatus::kDecoded)
      return false;
    const std::string name = decoded.event.name.ToString();
    if (name == "failed") {
      ++problems;
      std::fprintf(stderr, "the page failed: %s\n",
                   decoded.event.arguments->GetString(0).ToString().c_str());
    } else if (name == "done") {
      ++done;
    } else if (name == "pong") {
      calls.push_back(Clock::now());
      if (on_pong)
        on_pong(frame);
    }
    return true;
  }
  void OnBeforeClose(CefRefPtr<CefBrowser> browser) override {
    router.OnBeforeClose(browser);
    closed = true;
  }
  void OnLoadEnd(CefRefPtr<CefBrowser>,
                 CefRefPtr<CefFrame> frame,
                 int) override {
    if (frame->IsMain())
      loaded = true;
  }

  hostkit::RequestRouter router;
  std::vector<Clock::time_point> calls;
  std::vector<hostkit::Reply> held;
  // Set only while plain events are measured; it sends the next ping from inside the handler of
  // the last pong.
  std::function<void(CefRefPtr<CefFrame>)> on_pong;
  // Only goes up. Waiters compare it with the value they read before starting the work, so it
  // needs no reset between runs.
  int done = 0;
  int problems = 0;
  bool closed = false;
  bool loaded = false;

 private:
  IMPLEMENT_REFCOUNTING(Client);
};

// Pumps CEF's message loop on this thread until |done| holds, giving up after 120 seconds. The
// condition is tested before the clock, so one that already holds succeeds without pumping. The
// limit applies to each call, not to the whole benchmark.
bool RunUntil(const std::function<bool()>& done) {
  const auto limit = Clock::now() + std::chrono::seconds(120);
  while (!done()) {
    if (Clock::now() > limit)
      return false;
    CefDoMessageLoopWork();
  }
  return true;
}

// All zeros, with |samples| 0, when there was no gap to measure.
struct Spread {
  double median_us = 0;
  double p99_us = 0;
  size_t samples = 0;
};

// The gaps between consecutive calls, after |warm_up| of them.
Spread Gaps(const std::vector<Clock::time_point>& calls, size_t warm_up) {
  std::vector<double> gaps;
  // A gap needs two calls, so there is one sample fewer than the measured calls: 550 calls with a
  // warm-up of 50 use indices 51 to 549 and give 499 gaps.
  for (size_t i = warm_up + 1; i < calls.size(); ++i) {
    gaps.push_back(
        std::chrono::duration<double, std::micro>(calls[i] - calls[i - 1])
            .count());
  }
  Spread spread;
  spread.samples = gaps.size();
  if (gaps.empty())
    return spread;
  std::sort(gaps.begin(), gaps.end());
  spread.median_us = gaps[gaps.size() / 2];
  // With 499 sorted gaps the index is 499 * 99 / 100 = 494 in integer division, and the median
  // above is at index 249.
  spread.p99_us = gaps[std::min(gaps.size() - 1, gaps.size() * 99 / 100)];
  return spread;
}

// The render process this process started (the stand-in's one renderer).
pid_t RendererChild() {
  std::error_code error;
  for (const auto& entry :
       std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos)
      continue;
    std::istringstream stat(ReadFile(entry.path() / "stat"));
    std::string pid, comm, state, ppid;
    stat >> pid >> comm >> state >> ppid;
    // The arguments in cmdline are separated by NUL bytes. ReadFile keeps them and find searches
    // past them, so the switch is found wherever it stands.
    if (ppid == std::to_string(getpid()) &&
        ReadFile(entry.path() / "cmdline").find("--type=renderer") !=
            std::string::npos)
      return std::stoi(name);
  }
  return -1;
}

std::string SpreadJson(const Spread& s) {
  char text[160];
  std::snprintf(text, sizeof(text),
                "{\"median_us\": %.2f, \"p99_us\": %.2f, \"samples\": %zu}",
                s.median_us, s.p99_us, s.samples);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: %s <bramble_subprocess> [--quick] [--json=<file>]\n",
                 argv[0]);
    return 2;
  }
  bool quick = false;
  std::string json_path;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--quick")
      quick = true;
    else if (arg.rfind("--json=", 0) == 0)
      json_path = arg.substr(7);
  }
  const std::string executable = std::filesystem::absolute(argv[1]).string();
  // The run works in a scratch directory: a relative --json names a file
  // where it was started.
  if (!json_path.empty())
    json_path = std::filesystem::absolute(json_path).string();
  // Before anything else starts: a request's two frames are about this
  // size, and the ratios below are to this floor.
  constexpr size_t kFloorBytes = 288;
  const double floor_us =
      bench::SocketPingPongMedianUs(kFloorBytes, quick ? 2000 : 20000);
  const std::string script = ReadFile(std::filesystem::path(__FILE__)
                                          .parent_path()
                                          .parent_path()
                                          .parent_path() /
                                      "script" / "requests.js");
  if (script.empty()) {
    std::fprintf(stderr, "script/requests.js not found\n");
    return 1;
  }
  bench::ScratchDirectory scratch("requests-bench");
  if (scratch.path().empty() || chdir(scratch.path().c_str()) != 0)
    return 1;
  CefSettings settings;
  settings.no_sandbox = true;
  CefString(&settings.browser_subprocess_path) = executable;
  if (!CefInitialize(CefMainArgs(), settings, nullptr, nullptr))
    return 1;
  CefRefPtr<Client> client = new Client();
  CefRegisterSchemeHandlerFactory(
      "https", "app.test",
      new cefsim::MemoryPageFactory(
          {{"https://app.test/requests.js", script},
           {"https://app.test/main.html",
            "<script src='https://app.test/requests.js'></script>" +
                std::string(kPageScript)}}));
  CefRefPtr<CefBrowser> browser = CefBrowserHost::CreateBrowserSync(
      CefWindowInfo(), client, "https://app.test/main.html",
      CefBrowserSettings(), nullptr, nullptr);
  if (!browser || !RunUntil([&] { return client->loaded; })) {
    std::fprintf(stderr, "the page did not load\n");
    return 1;
  }
  CefRefPtr<CefFrame> main = browser->GetMainFrame();
  const int n = quick ? 500 : 5000;
  const size_t warm_up = quick ? 50 : 500;
  bool ok = true;

  auto run = [&](const std::string& code) {
    const int before = client->done;
    main->ExecuteJavaScript(code, "bench.js", 1);
    ok = RunUntil([&] { return client->done > before; }) && ok;
  };

  // Round trip, one request after another.
  client->calls.clear();
  run("sequential(" + std::to_string(n + warm_up) + ")");
  const Spread request = Gaps(client->calls, warm_up);

  // One plain event each way.
  client->calls.clear();
  int pings = 0;
  const int total_pings = n + static_cast<int>(warm_up);
  client->on_pong = [&](CefRefPtr<CefFrame> frame) {
    if (++pings >= total_pings) {
      ++client->done;
      return;
    }
    CefRefPtr<CefListValue> args = CefListValue::Create();
    args->SetInt(0, pings);
    hostkit::DeliverEvent(frame, "ping", args);
  };
  {
    const int before = client->done;
    CefRefPtr<CefListValue> args = CefListValue::Create();
    args->SetInt(0, 0);
    hostkit::DeliverEvent(main, "ping", args);
    ok = RunUntil([&] { return client->done > before; }) && ok;
  }
  client->on_pong = nullptr;
  const Spread event = Gaps(client->calls, warm_up);

  // Requests per second with k outstanding.
  std::string throughput = "[";
  for (int k : {1, 10, 100, requests::kMaxOutstandingPerPage}) {
    const auto start = Clock::now();
    run("inFlight(" + std::to_string(k) + ", " + std::to_string(n) + ")");
    const double seconds =
        std::chrono::duration<double>(Clock::now() - start).count();
    char row[128];
    std::snprintf(row, sizeof(row),
                  "%s{\"in_flight\": %d, \"requests\": %d, "
                  "\"per_second\": %.0f}",
                  k == 1 ? "" : ", ", k, n, n / seconds);
    throughput += row;
  }
  throughput += "]";

  // What requests held pending cost, the page's bound of them at once.
  const int pending = requests::kMaxOutstandingPerPage;
  const pid_t renderer = RendererChild();
  // Settles what the runs above left (the loop's call does not block).
  const auto settled = Clock::now() + std::chrono::milliseconds(20);
  while (Clock::now() < settled)
    CefDoMessageLoopWork();
  const size_t heap_before = mallinfo2().uordblks;
  const long rss_before = bench::ReadResidentMemory(renderer).rss_kb;
  main->ExecuteJavaScript("hold(" + std::to_string(pending) + ")", "bench.js",
                          1);
  ok = RunUntil([&] {
         return client->held.size() == static_cast<size_t>(pending);
       }) &&
       ok;
  const size_t heap_after = mallinfo2().uordblks;
  const long rss_after = bench::ReadResidentMemory(renderer).rss_kb;
  const double host_bytes =
      (static_cast<double>(heap_after) - static_cast<double>(heap_before)) /
      pending;
  const double renderer_bytes = (rss_after - rss_before) * 1024.0 / pending;

  // After the memory figures, which the large answers would disturb; the
  // held requests are answered first, as they fill the page's bound.
  for (hostkit::Reply& reply : client->held)
    reply.Resolve();
  client->held.clear();

  // Answers of growing size, in ns a byte: a gap is one request with its
  // answer, built, carried, compiled and parsed.
  std::string answers = "[";
  for (const int bytes : {1 << 10, 1 << 16, 1 << 20, 1 << 24}) {
    const int count = bytes >= (1 << 24)   ? (quick ? 3 : 6)
                      : bytes >= (1 << 20) ? (quick ? 10 : 40)
                                           : (quick ? 100 : 1000);
    client->calls.clear();
    run("answers(" + std::to_string(bytes) + ", " + std::to_string(count + 1) +
        ")");
    const Spread spread = Gaps(client->calls, 0);
    char row[160];
    std::snprintf(row, sizeof(row),
                  "%s{\"bytes\": %d, \"median_us\": %.2f, "
                  "\"ns_per_byte\": %.3f, \"samples\": %zu}",
                  bytes == (1 << 10) ? "" : ", ", bytes, spread.median_us,
                  spread.median_us * 1000.0 / bytes, spread.samples);
    answers += row;
  }
  answers += "]";

  const int problems = client->problems;
  browser->GetHost()->CloseBrowser(true);
  RunUntil([&] { return client->closed; });
  client->held.clear();
  client = nullptr;
  browser = nullptr;
  CefShutdown();

  std::ostringstream json;
  json << "{\n  \"description\": \"script/requests.js and the kit's "
          "RequestRouter through the real executable under the stand-in's "
          "browser-process API; the handler answers at once\",\n"
       << "  \"requests\": " << n << ",\n"
       << "  \"socket_floor\": {\"bytes\": " << kFloorBytes
       << ", \"median_us\": " << floor_us << "},\n"
       << "  \"request_round_trip\": " << SpreadJson(request) << ",\n"
       << "  \"request_to_floor\": " << request.median_us / floor_us << ",\n"
       << "  \"event_each_way\": " << SpreadJson(event) << ",\n"
       << "  \"event_to_floor\": " << event.median_us / floor_us << ",\n"
       << "  \"in_flight\": " << throughput << ",\n"
       << "  \"answers\": " << answers << ",\n"
       << "  \"pending\": " << pending << ",\n"
       << "  \"host_bytes_per_pending\": " << host_bytes << ",\n"
       << "  \"renderer_bytes_per_pending\": " << renderer_bytes << ",\n"
       << "  \"problems\": " << problems << ",\n"
       << "  \"complete\": " << (ok ? "true" : "false") << "\n}\n";
  std::fputs(json.str().c_str(), stdout);
  if (!json_path.empty())
    std::ofstream(json_path) << json.str();
  return ok && problems == 0 ? 0 : 1;
}
