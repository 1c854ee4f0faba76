// Script values of every kind, built in the engine from the fuzz input, go
// through client.TriggerEvent (directly or through uCef.triggerEvent) into a
// "TriggerClientEvent" message. Besides the sanitizers, each input checks the
// message against what the program built, and that the call left no
// stand-in object behind.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cefsim/test_api/counters.h"
#include "fuzz/conversion_model.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_page.h"
#include "fuzz/message_checks.h"
#include "fuzz/value_program.h"

namespace {

// About a few milliseconds of conversion, besides the holes of long arrays,
// which the element bound keeps to seconds. Larger inputs are dropped
// rather than run, so that a timeout always means a hang.
constexpr int64_t kMaxReads = 20000;
constexpr size_t kMaxInputSize = 4096;

bool IsArrayLike(const fuzz::ProgramValue& value) {
  return value.kind == fuzz::ProgramValue::Kind::kArray ||
         value.kind == fuzz::ProgramValue::Kind::kChain || value.array_like;
}

void CheckMessage(const fuzz::ValueProgram& program,
                  const CefRefPtr<CefProcessMessage>& message,
                  const std::string& script) {
  const std::u16string event_name =
      fuzz::ConversionModel(program).ExpectedName();
  const std::string problem =
      fuzz::MessageProblem(message, &event_name, program.arguments.size());
  fuzz::Check(problem.empty(), problem.c_str(), script);
  const std::vector<fuzz::ExpectedValue> expected =
      fuzz::ConversionModel(program).ExpectedArguments();
  const bool all_known = program.IsStatic();
  CefRefPtr<CefListValue> list = message->GetArgumentList();
  for (size_t i = 0; i < program.arguments.size(); ++i) {
    const fuzz::ProgramValue& value = program.values[program.arguments[i]];
    // Getters reshape what they are read from; values that are no array
    // are never read through one.
    if (!all_known && IsArrayLike(value))
      continue;
    const std::string mismatch = fuzz::ValueProblem(list, i + 2, expected[i]);
    fuzz::Check(mismatch.empty(),
                ("argument " + std::to_string(i + 1) + ": " + mismatch).c_str(),
                script);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInputSize)
    return -1;
  fuzz::FuzzInput input(data, size);
  const fuzz::ValueProgram program = fuzz::DecodeValueProgram(input);
  if (fuzz::ConversionModel(program).EstimateReads(kMaxReads) > kMaxReads)
    return -1;

  fuzz::FuzzPage& page = fuzz::FuzzPage::Get();
  const std::string script = program.Script();
  const int live_before = cefsim::LiveObjectCount();
  const cefsim::ScriptResult result = page.Run(script);
  std::vector<CefRefPtr<CefProcessMessage>> sent = page.TakeSent();

  using Call = fuzz::ValueProgram::Call;
  if (program.call == Call::kPageWithoutArgs) {
    fuzz::Check(
        !result.ok && result.exception.find("TypeError") != std::string::npos,
        "uCef.triggerEvent without args did not throw a TypeError", script);
    fuzz::Check(sent.empty(), "sent without args", script);
  } else {
    fuzz::Check(result.ok,
                ("the page script threw: " + result.exception).c_str(), script);
    if (!program.has_name) {
      fuzz::Check(sent.empty(), "client.TriggerEvent() sent a message", script);
    } else {
      fuzz::Check(sent.size() == 1, "not exactly one message", script);
      CheckMessage(program, sent.front(), script);
    }
  }
  sent.clear();
  fuzz::Check(cefsim::LiveObjectCount() == live_before,
              "the call left stand-in objects behind", script);
  return 0;
}
