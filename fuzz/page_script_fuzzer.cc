// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// JSON call texts, event names and callbacks fed to the page script through
// uCef.addEvent, uCef.callFunction and uCef.triggerEvent. The harness script
// predicts every call's outcome; the fuzzer checks its verdict, the messages
// that reach the browser side, and that nothing stays alive.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cefsim/test_api/counters.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_page.h"
#include "fuzz/message_checks.h"
#include "fuzz/page_script_harness.h"
#include "fuzz/page_script_program.h"

namespace {

constexpr size_t kMaxInputSize = 4096;

// "sent:2,0,5" -> {2, 0, 5}.
std::vector<size_t> ArgumentCounts(const std::string& verdict) {
  std::vector<size_t> counts;
  size_t at = verdict.find(':') + 1;
  while (at < verdict.size()) {
    size_t end = verdict.find(',', at);
    if (end == std::string::npos)
      end = verdict.size();
    counts.push_back(std::stoul(verdict.substr(at, end - at)));
    at = end + 1;
  }
  return counts;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  const std::string script = std::string(fuzz::kPageScriptHarness) +
                             "NAMES.length + ',' + ARGS.length";
  const cefsim::ScriptResult result = fuzz::FuzzPage::Get().Run(script);
  fuzz::Check(result.value == std::to_string(fuzz::kNamePoolSize) + "," +
                                  std::to_string(fuzz::kArgsPoolSize),
              ("the harness's pools have changed size: " + result.value +
               result.exception)
                  .c_str(),
              script);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInputSize)
    return -1;
  fuzz::FuzzInput input(data, size);
  const std::string script =
      fuzz::kPageScriptHarness + fuzz::DecodePageScriptProgram(input);

  fuzz::FuzzPage& page = fuzz::FuzzPage::Get();
  const int live_before = cefsim::LiveObjectCount();
  const cefsim::ScriptResult result = page.Run(script);
  std::vector<CefRefPtr<CefProcessMessage>> sent = page.TakeSent();

  fuzz::Check(result.ok, ("the harness threw: " + result.exception).c_str(),
              script);
  fuzz::Check(result.value.rfind("sent:", 0) == 0, result.value.c_str(),
              script);
  const std::vector<size_t> counts = ArgumentCounts(result.value);
  fuzz::Check(sent.size() == counts.size(),
              ("sent " + std::to_string(sent.size()) + " messages, not " +
               std::to_string(counts.size()))
                  .c_str(),
              script);
  for (size_t i = 0; i < sent.size(); ++i) {
    const std::string problem =
        fuzz::MessageProblem(sent[i], nullptr, counts[i]);
    fuzz::Check(problem.empty(), problem.c_str(), script);
  }
  sent.clear();
  fuzz::Check(cefsim::LiveObjectCount() == live_before,
              "the calls left stand-in objects behind", script);
  return 0;
}
