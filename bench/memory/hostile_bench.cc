// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Memory peaks for hostile input: pages through the real executable (the
// renderer's peak resident size, its address space capped as the shipping
// 32-bit renderer's is), and a compromised renderer's big message in the
// host (this process's peak while the stand-in decodes it and the kit
// dispatches it).
//   bramble_hostile_bench <executable> [--json=<file>]
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/memory/process_memory.h"
#include "bench/support/bench_page.h"
#include "bench/support/json_text.h"
#include "bench/support/scratch_directory.h"
#include "cefsim/channel/channel.h"
#include "cefsim/host/renderer_host.h"
#include "hostkit/call_function_script.h"
#include "hostkit/client_event_dispatcher.h"
#include "include/cef_process_message.h"
#include "message/trigger_client_event.h"

namespace {

constexpr size_t kRendererAddressSpace = size_t{4} << 30;

struct Row {
  std::string figure, value, outcome;
};

std::string Mb(long kb) {
  char text[32];
  std::snprintf(text, sizeof(text), "%.1f MB", kb / 1024.0);
  return text;
}

const char kPage[] =
    "uCef.addEvent('echo', (...args) => uCef.triggerEvent('echoed', "
    "args.map(a => a.length)));";

struct PageCase {
  const char* figure;
  const char* code;
  bool answer;  // The host answers each event with DeliverEvent.
};

// One renderer per case: its peak is its own.
Row RunPage(const std::string& executable, const PageCase& c) {
  Row row{c.figure, "", ""};
  bench::ScratchDirectory directory("hostile");
  host::RendererHost host;
  host::RendererOptions options;
  options.executable = executable;
  options.working_directory = directory.path();
  options.timeout = std::chrono::seconds(120);
  options.address_space_limit = kRendererAddressSpace;
  const bench::BenchPage page = bench::StartBenchPage(host, options, kPage);
  if (!page.frame) {
    row.outcome = page.error;
    return row;
  }
  CefRefPtr<CefFrame> frame = page.frame;
  const long loaded = bench::ReadResidentMemory(host.pid()).peak_rss_kb;
  int events = 0;
  std::string answers;
  host.SetMessageHandler([&](const host::ReceivedMessage& received) {
    ++events;
    if (!c.answer)
      return;
    const hostkit::DecodeResult decoded =
        hostkit::DecodeClientEvent(received.message);
    if (decoded.status != hostkit::DecodeStatus::kDecoded ||
        decoded.event.name.ToString() == "echoed" ||
        decoded.event.name.ToString() == "after")
      return;
    const std::string error =
        hostkit::DeliverEvent(received.frame, "echo", decoded.event.arguments);
    answers += error.empty() ? "answered; " : "DeliverEvent: " + error + "; ";
  });
  host.ExecuteJavaScript(frame, bench::Utf16(c.code));
  host.ExecuteJavaScript(frame, u"client.TriggerEvent('after', 1);");
  const bool alive = host.WaitForPending();
  const long peak = bench::ReadResidentMemory(host.pid()).peak_rss_kb;
  if (!alive) {
    row.value = "-";
    row.outcome = "renderer lost: " + host.error();
    return row;
  }
  row.value = Mb(peak) + " (" + Mb(peak - loaded) + " over the loaded page)";
  row.outcome = answers + std::to_string(events) +
                " events arrived, the last one after it";
  host.Quit();
  host.WaitForExit();
  return row;
}

// Resets this process's peak resident size (VmHWM) to what is resident now.
void ResetPeak() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

long PeakKb() {
  return bench::ReadResidentMemory(getpid()).peak_rss_kb;
}

// 16 MiB of nulls in one "TriggerClientEvent", as a compromised renderer
// could send it: decoded by the stand-in's channel as the host's session
// does, then dispatched by the kit to a handler that reads every argument.
Row RunCompromisedMessage() {
  const size_t nulls = size_t{16} << 20;
  std::string bytes;
  {
    CefRefPtr<CefProcessMessage> message =
        CefProcessMessage::Create(trigger_client_event::kMessageName);
    CefRefPtr<CefListValue> list = message->GetArgumentList();
    list->SetSize(nulls + trigger_client_event::kFirstArgumentIndex);
    list->SetString(trigger_client_event::kEventNameIndex, "n");
    list->SetInt(trigger_client_event::kArgumentCountIndex,
                 static_cast<int>(nulls));
    std::string error;
    cefsim::channel::EncodeRendererFrame(
        cefsim::channel::ProcessMessage{1, message}, &bytes, &error);
  }
  const long before = bench::ReadResidentMemory(getpid()).rss_kb;
  ResetPeak();
  size_t read = 0;
  {
    const std::vector<uint8_t> payload(bytes.begin() + 4, bytes.end());
    cefsim::channel::RendererFrame frame;
    std::string error;
    cefsim::channel::DecodeRendererFrame(payload.data(), payload.size(), &frame,
                                         &error);
    hostkit::ClientEventDispatcher dispatcher;
    dispatcher.SetHandler(
        "n", [&](CefRefPtr<CefFrame>, const hostkit::ClientEvent& event) {
          for (size_t i = 0; i < event.arguments.GetSize(); ++i)
            read += event.arguments.GetType(i) == VTYPE_NULL;
        });
    dispatcher.Dispatch(
        nullptr, std::get<cefsim::channel::ProcessMessage>(frame).message);
  }
  const long peak = PeakKb() - before;
  char per[64];
  std::snprintf(per, sizeof(per), "%.1f bytes a value",
                peak * 1024.0 / static_cast<double>(nulls));
  return {"host: 16 MiB of nulls in one message from a compromised renderer",
          Mb(peak) + " over the " + Mb(static_cast<long>(bytes.size() / 1024)) +
              " frame (" + per + ")",
          std::to_string(read) + " nulls read in place by the handler"};
}

// What a value costs in the stand-in's value tree: a list of nulls built
// at its final size, resident growth over the count.
Row RunValueCost() {
  const size_t count = size_t{16} << 20;
  const long before = bench::ReadResidentMemory(getpid()).rss_kb;
  CefRefPtr<CefListValue> list = CefListValue::Create();
  list->SetSize(count);
  for (size_t i = 0; i < count; ++i)
    list->SetNull(i);
  const long grown = bench::ReadResidentMemory(getpid()).rss_kb - before;
  char value[64];
  std::snprintf(value, sizeof(value), "%.1f bytes",
                grown * 1024.0 / static_cast<double>(count));
  return {"host: a null in a list of 2^24 (the stand-in's value tree)", value,
          "Chromium 108's base::Value, by its layout (a variant whose largest "
          "member is a std::string): 32 bytes with 64-bit libc++, 16 in a "
          "32-bit build"};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <executable> [--json=<file>]\n", argv[0]);
    return 2;
  }
  const std::string executable = argv[1];
  std::string json_path;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--json=", 0) == 0)
      json_path = arg.substr(7);
  }
  const PageCase cases[] = {
      {"renderer: one small event (for comparison)",
       "client.TriggerEvent('small', 'x');", false},
      {"renderer: 300 slots of one 8 MB string",
       "var t = 'x'.repeat(8e6);"
       "client.TriggerEvent('c', new Array(300).fill(t));",
       false},
      {"renderer: one string of 2^27 characters",
       "client.TriggerEvent('s', 'x'.repeat(2 ** 27));", false},
      {"renderer: re-entry from a getter of a 2^20 - 1 array",
       "var d = 0, n = (1 << 20) - 1, a = new Array(n).fill(0);"
       "Object.defineProperty(a, n - 1, {get() {"
       "  d++; client.TriggerEvent('l', a); return d; }});"
       "client.TriggerEvent('o', a);",
       false},
      {"renderer: 6 MB of quotes, answered with DeliverEvent",
       "client.TriggerEvent('q', '\"'.repeat(6e6));", true},
  };
  std::vector<Row> rows;
  for (const PageCase& c : cases)
    rows.push_back(RunPage(executable, c));
  rows.push_back(RunValueCost());
  rows.push_back(RunCompromisedMessage());

  std::string json = "{\"description\": " +
                     bench::JsonString(
                         "Peak resident memory for hostile input. Renderer "
                         "rows: the real executable, its address space "
                         "capped at 4 GB, one process per row, its VmHWM "
                         "after the event and one more. Host rows: this "
                         "process, the stand-in's values and the host kit.") +
                     ", \"rows\": [";
  for (size_t i = 0; i < rows.size(); ++i) {
    std::printf("%s: %s (%s)\n", rows[i].figure.c_str(), rows[i].value.c_str(),
                rows[i].outcome.c_str());
    json += std::string(i ? ", " : "") +
            "{\"figure\": " + bench::JsonString(rows[i].figure) +
            ", \"value\": " + bench::JsonString(rows[i].value) +
            ", \"outcome\": " + bench::JsonString(rows[i].outcome) + "}";
  }
  json += "]}\n";
  if (!json_path.empty())
    std::ofstream(json_path) << json;
  return 0;
}
