// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "bench/native/json_peer.h"

#include "include/cef_parser.h"

namespace bench {

// Carries an event as one JSON string in a process message and checks what comes out at the other
// end. The script wraps the native send function, so a page call with ("e", 1) reaches
// JsonSendHandler as the single string ["e",1]. ParseJsonMessage reads that string back from slot
// 0, and MatchesEvent compares the parsed tree with the C++ payload through the recursive
// MatchesDatum.
const char kJsonSenderScript[] =
    "(send) => (...args) => send(JSON.stringify(args))";

bool JsonSendHandler::Execute(const CefString& name,
                              CefRefPtr<CefV8Value> object,
                              const CefV8ValueList& arguments,
                              CefRefPtr<CefV8Value>& retval,
                              CefString& exception) {
  // Exactly one string is accepted; for anything else nothing is sent and false tells CEF the call
  // was not handled.
  if (arguments.size() != 1 || !arguments[0]->IsString())
    return false;
  CefRefPtr<CefProcessMessage> message =
      CefProcessMessage::Create(CefString("JsonEvent"));
  message->GetArgumentList()->SetString(0, arguments[0]->GetStringValue());
  frame_->SendProcessMessage(PID_BROWSER, message);
  return true;
}

CefRefPtr<CefValue> ParseJsonMessage(CefRefPtr<CefProcessMessage> message) {
  return CefParseJSON(message->GetArgumentList()->GetString(0),
                      JSON_PARSER_RFC);
}

bool MatchesDatum(CefRefPtr<CefValue> value, const Datum& datum) {
  // CefParseJSON gives null for text it cannot parse, so a failed parse counts as a mismatch.
  if (!value)
    return false;
  switch (datum.kind) {
    case Datum::Kind::kNull:
      return value->GetType() == VTYPE_NULL;
    case Datum::Kind::kBool:
      return value->GetType() == VTYPE_BOOL && value->GetBool() == datum.flag;
    case Datum::Kind::kNumber:
      // The int is widened to double for the comparison, so a parsed 7 equals a datum of 7.0.
      if (value->GetType() == VTYPE_INT)
        return value->GetInt() == datum.number;
      return value->GetType() == VTYPE_DOUBLE &&
             value->GetDouble() == datum.number;
    case Datum::Kind::kString:
      return value->GetType() == VTYPE_STRING &&
             value->GetString().ToString() == datum.text;
    case Datum::Kind::kList: {
      if (value->GetType() != VTYPE_LIST)
        return false;
      CefRefPtr<CefListValue> list = value->GetList();
      // Equal sizes are required first, which keeps the index below valid in both lists.
      if (list->GetSize() != datum.items.size())
        return false;
      for (size_t i = 0; i < datum.items.size(); ++i) {
        if (!MatchesDatum(list->GetValue(i), datum.items[i]))
          return false;
      }
      return true;
    }
  }
  return false;
}

bool MatchesEvent(CefRefPtr<CefValue> parsed,
                  const std::string& event,
                  const std::vector<Datum>& arguments) {
  // The name goes in front: "e" with {1, 2.5} is compared as ["e", 1, 2.5].
  std::vector<Datum> items = {Datum::String(event)};
  items.insert(items.end(), arguments.begin(), arguments.end());
  return MatchesDatum(parsed, Datum::List(std::move(items)));
}

}  // namespace bench
