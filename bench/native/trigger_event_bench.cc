// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The native path of a page event, from the script call of
// client.TriggerEvent to the message handed to SendProcessMessage, beside
// what any implementation over CEF's API pays for it: the floor (the same
// message built from C++ data and sent), the engine (the same script call
// and every read the conversion makes), the cycle check's IsSame
// comparisons, and the least one-pass conversion that does all of it. The
// peer is the same payload sent as one JSON text and parsed in the browser
// process. Every figure is per event; "per_element" divides by the case's
// element count.
#include <map>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/native/array_walk.h"
#include "bench/native/floor_message.h"
#include "bench/native/json_peer.h"
#include "bench/native/least_conversion.h"
#include "bench/native/page_session.h"
#include "bench/native/payload.h"
#include "bench/native/prepared_v8_value.h"
#include "bench/native/script_reads.h"
#include "bench/native/wrapper_layer_bench.h"
#include "include/cef_v8.h"
#include "message/trigger_client_event.h"
#include "v8helpers/process_message.h"
#include "v8helpers/trigger_event_callback.h"

namespace bench {
namespace {

PageSession* g_session = nullptr;

// Script arguments are made once per case and kept for the whole run.
const CefV8ValueList& ArgumentsFor(const PayloadCase& payload) {
  static std::map<std::string, CefV8ValueList>* made =
      new std::map<std::string, CefV8ValueList>();
  auto it = made->find(payload.name);
  if (it == made->end())
    it = made->emplace(payload.name, g_session->EventArguments(payload)).first;
  return it->second;
}

void SetPerElement(benchmark::State& state, const PayloadCase& payload) {
  state.counters["per_element"] =
      benchmark::Counter(static_cast<double>(payload.elements),
                         benchmark::Counter::kIsIterationInvariantRate |
                             benchmark::Counter::kInvert);
  state.counters["elements"] = static_cast<double>(payload.elements);
  state.SetLabel(payload.unit);
}

// The product: V8 calls the handler, which converts and sends.
void Product(benchmark::State& state, const PayloadCase* payload) {
  const CefV8ValueList& arguments = ArgumentsFor(*payload);
  CefRefPtr<CefV8Value> trigger_event = g_session->trigger_event();
  // The floor only counts if it builds what the product sends.
  g_session->TakeSentMessages();
  trigger_event->ExecuteFunction(nullptr, arguments);
  CefRefPtr<CefProcessMessage> sent = g_session->LastSentMessage();
  CefRefPtr<CefProcessMessage> floor =
      BuildFloorMessage("e", payload->arguments);
  if (!sent || !sent->GetArgumentList()->IsEqual(floor->GetArgumentList())) {
    state.SkipWithError("the product's message differs from the floor's");
    return;
  }
  sent = nullptr;
  floor = nullptr;
  g_session->TakeSentMessages();

  for (auto _ : state) {
    trigger_event->ExecuteFunction(nullptr, arguments);
    // Dropping the message is part of both paths.
    benchmark::DoNotOptimize(g_session->TakeSentMessages());
  }
  SetPerElement(state, *payload);
}

// The product's own share: the conversion over values that cost nothing to
// read, into the same message.
void Conversion(benchmark::State& state, const PayloadCase* payload) {
  CefV8ValueList arguments = {CefV8Value::CreateString("e")};
  if (payload->shared_doublings >= 0) {
    arguments.push_back(PreparedV8Value::SharedDag(payload->shared_doublings));
  } else {
    for (const Datum& datum : payload->arguments)
      arguments.push_back(PreparedV8Value::FromDatum(datum));
  }
  CefRefPtr<CefProcessMessage> built = V8Helpers::CreateProcessMessage(
      trigger_client_event::kMessageName, arguments);
  if (!built->GetArgumentList()->IsEqual(
          BuildFloorMessage("e", payload->arguments)->GetArgumentList())) {
    state.SkipWithError("the conversion's message differs from the floor's");
    return;
  }
  built = nullptr;
  for (auto _ : state) {
    CefRefPtr<CefProcessMessage> message = V8Helpers::CreateProcessMessage(
        trigger_client_event::kMessageName, arguments);
    benchmark::DoNotOptimize(message.get());
  }
  SetPerElement(state, *payload);
}

// The least any implementation pays: the message built from C++ data and
// handed to SendProcessMessage, as the product's is.
void Floor(benchmark::State& state, const PayloadCase* payload) {
  CefRefPtr<CefFrame> frame = g_session->main_frame();
  g_session->TakeSentMessages();
  for (auto _ : state) {
    frame->SendProcessMessage(PID_BROWSER,
                              BuildFloorMessage("e", payload->arguments));
    benchmark::DoNotOptimize(g_session->TakeSentMessages());
  }
  SetPerElement(state, *payload);
}

// The entries of the product's message for |payload| below the event's
// count, at every depth, and how many of them are lists: what the
// recodings below must read.
struct MessageShape {
  int64_t values = 0;
  int64_t lists = 0;
};

void AddShape(CefRefPtr<CefListValue> list, size_t first, MessageShape* shape) {
  for (size_t i = first; i < list->GetSize(); ++i) {
    ++shape->values;
    if (list->GetType(i) == VTYPE_LIST) {
      ++shape->lists;
      AddShape(list->GetList(i), 0, shape);
    }
  }
}

MessageShape ProductShape(const PayloadCase& payload) {
  g_session->TakeSentMessages();
  g_session->trigger_event()->ExecuteFunction(nullptr, ArgumentsFor(payload));
  MessageShape shape;
  if (CefRefPtr<CefProcessMessage> sent = g_session->LastSentMessage()) {
    AddShape(sent->GetArgumentList(), trigger_client_event::kFirstArgumentIndex,
             &shape);
  }
  g_session->TakeSentMessages();
  return shape;
}

// The engine's share: the same script call, of a native function that makes
// every read the conversion makes and builds nothing.
void Engine(benchmark::State& state, const PayloadCase* payload) {
  const CefV8ValueList& arguments = ArgumentsFor(*payload);
  CefRefPtr<ReadingHandler> reads(new ReadingHandler());
  CefRefPtr<CefV8Value> function =
      CefV8Value::CreateFunction("TriggerEvent", reads);
  // It only counts if it reads every value the product stores.
  function->ExecuteFunction(nullptr, arguments);
  if (reads->values_read() != ProductShape(*payload).values) {
    state.SkipWithError("the reads differ from the product's conversion");
    return;
  }
  for (auto _ : state)
    function->ExecuteFunction(nullptr, arguments);
  benchmark::DoNotOptimize(reads->sum());
  SetPerElement(state, *payload);
}

// The least conversion (least_conversion.h), through the same script call.
void Least(benchmark::State& state, const PayloadCase* payload) {
  const CefV8ValueList& arguments = ArgumentsFor(*payload);
  CefRefPtr<CefV8Value> function = CefV8Value::CreateFunction(
      "TriggerEvent", new LeastConversionHandler(g_session->main_frame()));
  g_session->TakeSentMessages();
  function->ExecuteFunction(nullptr, arguments);
  CefRefPtr<CefProcessMessage> sent = g_session->LastSentMessage();
  if (!sent ||
      !sent->GetArgumentList()->IsEqual(
          BuildFloorMessage("e", payload->arguments)->GetArgumentList())) {
    state.SkipWithError("the least conversion's message differs");
    return;
  }
  sent = nullptr;
  g_session->TakeSentMessages();
  for (auto _ : state) {
    function->ExecuteFunction(nullptr, arguments);
    benchmark::DoNotOptimize(g_session->TakeSentMessages());
  }
  SetPerElement(state, *payload);
}

// The cycle check alone: each array compared with every array above it.
void Identity(benchmark::State& state, const PayloadCase* payload) {
  const ArrayWalk walk(ArgumentsFor(*payload));
  if (walk.arrays() != ProductShape(*payload).lists) {
    state.SkipWithError("the walk's arrays differ from the product's lists");
    return;
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(walk.CompareWithEnclosing());
  state.counters["comparisons"] = static_cast<double>(walk.comparisons());
  SetPerElement(state, *payload);
}

// The peer, page side: JSON.stringify of the same arguments, one string
// through a native function into a message, sent.
void Peer(benchmark::State& state, const PayloadCase* payload) {
  const CefV8ValueList& arguments = ArgumentsFor(*payload);
  CefRefPtr<CefV8Value> sender = g_session->json_sender();
  g_session->TakeSentMessages();
  sender->ExecuteFunction(nullptr, arguments);
  CefRefPtr<CefProcessMessage> sent = g_session->LastSentMessage();
  if (!sent || !MatchesEvent(ParseJsonMessage(sent), "e", payload->arguments)) {
    state.SkipWithError("the JSON text does not parse to the payload");
    return;
  }
  sent = nullptr;
  g_session->TakeSentMessages();
  for (auto _ : state) {
    sender->ExecuteFunction(nullptr, arguments);
    benchmark::DoNotOptimize(g_session->TakeSentMessages());
  }
  SetPerElement(state, *payload);
}

// The peer, browser side: the message's text parsed with CefParseJSON.
void PeerParse(benchmark::State& state, const PayloadCase* payload) {
  g_session->TakeSentMessages();
  g_session->json_sender()->ExecuteFunction(nullptr, ArgumentsFor(*payload));
  CefRefPtr<CefProcessMessage> message = g_session->LastSentMessage();
  g_session->TakeSentMessages();
  if (!message) {
    state.SkipWithError("the page sent no JSON text");
    return;
  }
  for (auto _ : state) {
    CefRefPtr<CefValue> parsed = ParseJsonMessage(message);
    benchmark::DoNotOptimize(parsed.get());
  }
  state.counters["text_bytes"] =
      static_cast<double>(message->GetArgumentList()->GetString(0).length());
  SetPerElement(state, *payload);
}

void RegisterAll() {
  using Body = void (*)(benchmark::State&, const PayloadCase*);
  const std::pair<const char*, Body> paths[] = {
      {"product", Product},   {"floor", Floor},           {"engine", Engine},
      {"identity", Identity}, {"conversion", Conversion}, {"least", Least},
      {"peer", Peer},         {"peer_parse", PeerParse}};
  for (const PayloadCase& payload : PayloadCases()) {
    for (const auto& path : paths) {
      benchmark::RegisterBenchmark(
          (std::string(path.first) + "/" + payload.name).c_str(), path.second,
          &payload)
          ->Unit(benchmark::kMicrosecond);
    }
  }
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  auto session = std::make_unique<bench::PageSession>();
  bench::g_session = session.get();
  bench::RegisterAll();
  bench::RegisterWrapperLayer();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
