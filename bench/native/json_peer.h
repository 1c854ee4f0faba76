// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The way hosts that use CEF's message router send an event: the page turns
// the arguments into one JSON text (JSON.stringify), a native function puts
// that one string into a process message, and the browser process parses it
// with CefParseJSON.
#ifndef BENCH_NATIVE_JSON_PEER_H_
#define BENCH_NATIVE_JSON_PEER_H_

#include <string>
#include <vector>

#include "bench/native/payload.h"
#include "include/cef_frame.h"
#include "include/cef_process_message.h"
#include "include/cef_v8.h"
#include "include/cef_values.h"

namespace bench {

// A script function that, given the native send function, returns the
// page's sender: (...args) => send(JSON.stringify(args)).
extern const char kJsonSenderScript[];

// The native send function's handler: a message whose one argument is the
// text, sent through |frame|.
class JsonSendHandler : public CefV8Handler {
 public:
  explicit JsonSendHandler(CefRefPtr<CefFrame> frame) : frame_(frame) {}

  bool Execute(const CefString& name,
               CefRefPtr<CefV8Value> object,
               const CefV8ValueList& arguments,
               CefRefPtr<CefV8Value>& retval,
               CefString& exception) override;

 private:
  CefRefPtr<CefFrame> frame_;

  IMPLEMENT_REFCOUNTING(JsonSendHandler);
};

// The browser process's side: the message's text parsed.
CefRefPtr<CefValue> ParseJsonMessage(CefRefPtr<CefProcessMessage> message);

// Whether |value| holds |datum|. JSON has one kind of number, so numbers
// match by value whether they are ints or doubles.
bool MatchesDatum(CefRefPtr<CefValue> value, const Datum& datum);

// Whether |parsed| is [event, arguments...]. JSON has one kind of number, so
// numbers match by value whether they parsed as ints or doubles.
bool MatchesEvent(CefRefPtr<CefValue> parsed,
                  const std::string& event,
                  const std::vector<Datum>& arguments);

}  // namespace bench

#endif  // BENCH_NATIVE_JSON_PEER_H_
