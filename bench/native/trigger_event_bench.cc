// The native path of a page event, from the script call of
// client.TriggerEvent to the message handed to SendProcessMessage, beside
// its floor (the same message built from C++ data) and the two parts of the
// path that the engine owns: crossing into native code and reading the
// script values. Every figure is per event; "per_element" divides by the
// case's element count.
#include <map>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/native/floor_message.h"
#include "bench/native/page_session.h"
#include "bench/native/payload.h"
#include "bench/native/prepared_v8_value.h"
#include "bench/native/script_reads.h"
#include "cefsim/test/counters.h"
#include "include/cef_v8.h"
#include "v8helpers/client_event.h"
#include "v8helpers/process_message.h"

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
      V8Helpers::kTriggerClientEventMessage, arguments);
  if (!built->GetArgumentList()->IsEqual(
          BuildFloorMessage("e", payload->arguments)->GetArgumentList())) {
    state.SkipWithError("the conversion's message differs from the floor's");
    return;
  }
  built = nullptr;
  for (auto _ : state) {
    CefRefPtr<CefProcessMessage> message = V8Helpers::CreateProcessMessage(
        V8Helpers::kTriggerClientEventMessage, arguments);
    benchmark::DoNotOptimize(message.get());
  }
  SetPerElement(state, *payload);
}

void Floor(benchmark::State& state, const PayloadCase* payload) {
  for (auto _ : state) {
    CefRefPtr<CefProcessMessage> message =
        BuildFloorMessage("e", payload->arguments);
    benchmark::DoNotOptimize(message.get());
  }
  SetPerElement(state, *payload);
}

class NoopHandler : public CefV8Handler {
 public:
  bool Execute(const CefString& name,
               CefRefPtr<CefV8Value> object,
               const CefV8ValueList& arguments,
               CefRefPtr<CefV8Value>& retval,
               CefString& exception) override {
    return true;
  }

 private:
  IMPLEMENT_REFCOUNTING(NoopHandler);
};

// The engine's share: a script call of a native function that does nothing.
void Call(benchmark::State& state, const PayloadCase* payload) {
  const CefV8ValueList& arguments = ArgumentsFor(*payload);
  CefRefPtr<CefV8Value> noop =
      CefV8Value::CreateFunction("Noop", new NoopHandler());
  for (auto _ : state)
    benchmark::DoNotOptimize(noop->ExecuteFunction(nullptr, arguments));
  SetPerElement(state, *payload);
}

// The engine's share: every read the conversion makes, nothing built.
void Reads(benchmark::State& state, const PayloadCase* payload) {
  const CefV8ValueList& arguments = ArgumentsFor(*payload);
  for (auto _ : state) {
    int64_t sum = 0;
    for (size_t i = 1; i < arguments.size(); ++i)
      sum += ReadAsConversionDoes(arguments[i]);
    benchmark::DoNotOptimize(sum);
  }
  SetPerElement(state, *payload);
}

void RegisterAll() {
  using Body = void (*)(benchmark::State&, const PayloadCase*);
  const std::pair<const char*, Body> paths[] = {{"product", Product},
                                                {"floor", Floor},
                                                {"conversion", Conversion},
                                                {"call", Call},
                                                {"reads", Reads}};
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
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
