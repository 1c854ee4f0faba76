// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Writes the contract of message/ as JSON, for the scripts that need its
// figures (the script tests, the benchmarks' tables): the compiler reads the
// headers, so the scripts get the values the product is built with and
// parse no C++. Each namespace of message/ is an object of its constants,
// by their names there.
//   write_bridge_contract <output file>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "message/bounds.h"
#include "message/client_object.h"
#include "message/requests.h"
#include "message/trigger_client_event.h"

namespace {

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof(escape), "\\u%04x", c);
      out += escape;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// The members of one JSON object, in the order they are added.
class Members {
 public:
  void Add(const char* name, const std::string& json) {
    text_ +=
        (text_.empty() ? "\n    " : ",\n    ") + Quoted(name) + ": " + json;
  }
  // JSON numbers are doubles: every figure must be exact in one.
  template <typename Integer>
  void AddNumber(const char* name, Integer value) {
    static_assert(sizeof(Integer) <= 8, "a 64-bit integer at most");
    if (static_cast<unsigned long long>(value) > (1ull << 53)) {
      std::cerr << name << " is not exact as a JSON number\n";
      ok_ = false;
    }
    Add(name, std::to_string(value));
  }
  void AddText(const char* name, const char* value) {
    Add(name, Quoted(value));
  }
  void AddTexts(const char* name, const std::vector<std::string>& values) {
    std::string list = "[";
    for (size_t i = 0; i < values.size(); ++i)
      list += (i ? ", " : "") + Quoted(values[i]);
    Add(name, list + "]");
  }
  std::string Object() const { return "{" + text_ + "\n  }"; }
  bool ok() const { return ok_; }

 private:
  std::string text_;
  bool ok_ = true;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: write_bridge_contract <output file>\n";
    return 2;
  }

  Members message;
  message.AddText("kMessageName", trigger_client_event::kMessageName);
  message.AddNumber("kEventNameIndex", trigger_client_event::kEventNameIndex);
  message.AddNumber("kArgumentCountIndex",
                    trigger_client_event::kArgumentCountIndex);
  message.AddNumber("kFirstArgumentIndex",
                    trigger_client_event::kFirstArgumentIndex);

  Members client;
  client.AddText("kGlobalName", client_object::kGlobalName);
  client.AddText("kTriggerEvent", client_object::kTriggerEvent);
  client.AddTexts("kFunctions", std::vector<std::string>(
                                    std::begin(client_object::kFunctions),
                                    std::end(client_object::kFunctions)));

  Members bounds;
  bounds.AddNumber("kMojoMessageBytes", bridge_bounds::kMojoMessageBytes);
  bounds.AddNumber("kMaxArrayDepth", bridge_bounds::kMaxArrayDepth);
  bounds.AddNumber("kMaxEventElements", bridge_bounds::kMaxEventElements);
  bounds.AddNumber("kElementSlotBytes", bridge_bounds::kElementSlotBytes);
  bounds.AddNumber("kMaxEventBytes", bridge_bounds::kMaxEventBytes);
  bounds.AddNumber("kMaxScriptUnits", bridge_bounds::kMaxScriptUnits);

  // The request layer: its names, codes and bounds.
  Members layer;
  layer.AddText("kReservedPrefix", requests::kReservedPrefix);
  layer.AddText("kHelloEvent", requests::kHelloEvent);
  layer.AddText("kProofEvent", requests::kProofEvent);
  layer.AddText("kRequestEvent", requests::kRequestEvent);
  layer.AddText("kCancelEvent", requests::kCancelEvent);
  layer.AddText("kEmitEvent", requests::kEmitEvent);
  layer.AddText("kChallengeEvent", requests::kChallengeEvent);
  layer.AddText("kBoundEvent", requests::kBoundEvent);
  layer.AddText("kAnswerEvent", requests::kAnswerEvent);
  layer.AddText("kAnswerOk", requests::kAnswerOk);
  layer.AddText("kAnswerError", requests::kAnswerError);
  layer.AddText("kCodeNoHandler", requests::kCodeNoHandler);
  layer.AddText("kCodeFailed", requests::kCodeFailed);
  layer.AddText("kCodeTimeout", requests::kCodeTimeout);
  layer.AddText("kCodeCancelled", requests::kCodeCancelled);
  layer.AddText("kCodeGone", requests::kCodeGone);
  layer.AddText("kCodeTooMany", requests::kCodeTooMany);
  layer.AddText("kCodeBadAnswer", requests::kCodeBadAnswer);
  layer.AddText("kCodeUnanswered", requests::kCodeUnanswered);
  layer.AddText("kCodeUnavailable", requests::kCodeUnavailable);
  layer.AddNumber("kTokenHexDigits", requests::kTokenHexDigits);
  layer.AddNumber("kNonceHexDigits", requests::kNonceHexDigits);
  layer.AddNumber("kMaxRequestIdBytes", requests::kMaxRequestIdBytes);
  layer.AddNumber("kMaxOutstandingPerPage", requests::kMaxOutstandingPerPage);
  layer.AddNumber("kMaxPendingPerFrame", requests::kMaxPendingPerFrame);
  layer.AddNumber("kMaxPendingPerBrowser", requests::kMaxPendingPerBrowser);
  layer.AddNumber("kMaxPendingHellosPerBrowser",
                  requests::kMaxPendingHellosPerBrowser);
  layer.AddNumber("kMaxPendingHellosPerCarrier",
                  requests::kMaxPendingHellosPerCarrier);
  layer.AddNumber("kHelloLifetimeMs", requests::kHelloLifetimeMs);
  layer.AddNumber("kMaxHellosPerToken", requests::kMaxHellosPerToken);
  layer.AddNumber("kHelloRetryMs", requests::kHelloRetryMs);
  layer.AddNumber("kRechallengeIntervalMs", requests::kRechallengeIntervalMs);
  layer.AddNumber("kMaxNoncesPerFrame", requests::kMaxNoncesPerFrame);
  layer.AddNumber("kMaxHeldEventsPerFrame", requests::kMaxHeldEventsPerFrame);
  layer.AddNumber("kMaxHeldEventsPerBrowser",
                  requests::kMaxHeldEventsPerBrowser);
  layer.AddNumber("kDefaultTimeoutMs", requests::kDefaultTimeoutMs);

  if (!message.ok() || !client.ok() || !bounds.ok() || !layer.ok())
    return 1;
  const std::string json =
      "{\n  \"trigger_client_event\": " + message.Object() +
      ",\n  \"client_object\": " + client.Object() +
      ",\n  \"bridge_bounds\": " + bounds.Object() +
      ",\n  \"requests\": " + layer.Object() + "\n}\n";
  // Written whole or not at all: a reader never sees half a file.
  const std::string partial = std::string(argv[1]) + ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out << json;
    if (!out.flush()) {
      std::cerr << "cannot write " << partial << "\n";
      return 1;
    }
  }
  if (std::rename(partial.c_str(), argv[1]) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
