// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Reading the "TriggerClientEvent" message that pages send through
// client.TriggerEvent (uCef.triggerEvent).
#ifndef HOSTKIT_CLIENT_EVENT_DECODER_H_
#define HOSTKIT_CLIENT_EVENT_DECODER_H_

#include <cstddef>
#include <string>

#include "include/cef_process_message.h"
#include "include/cef_values.h"
#include "message/trigger_client_event.h"

namespace hostkit {

// The event arguments, read in place in the received message's list (which
// CEF keeps read-only): index 0 is the first argument. Nothing is copied to
// decode an event; Copy() gives a list of their own to keep or change.
class EventArguments {
 public:
  EventArguments() = default;
  // The arguments of |list| from |first| on.
  EventArguments(CefRefPtr<CefListValue> list, size_t first);

  // So that `event.arguments->GetString(0)` reads as it does on a list.
  const EventArguments* operator->() const { return this; }

  // As CefListValue's getters, for the event arguments alone. Containers
  // come as read-only references into the message.
  size_t GetSize() const;
  CefValueType GetType(size_t index) const;
  CefRefPtr<CefValue> GetValue(size_t index) const;
  bool GetBool(size_t index) const;
  int GetInt(size_t index) const;
  double GetDouble(size_t index) const;
  CefString GetString(size_t index) const;
  CefRefPtr<CefBinaryValue> GetBinary(size_t index) const;
  CefRefPtr<CefDictionaryValue> GetDictionary(size_t index) const;
  CefRefPtr<CefListValue> GetList(size_t index) const;

  // The arguments in a new list of their own.
  CefRefPtr<CefListValue> Copy() const;

  // The message's list, and the index of the first argument in it.
  const CefRefPtr<CefListValue>& list() const { return list_; }
  size_t first() const { return first_; }

 private:
  CefRefPtr<CefListValue> list_;
  size_t first_ = 0;
};

struct ClientEvent {
  CefString name;
  EventArguments arguments;
};

enum class DecodeStatus {
  kDecoded,
  kNotClientEvent,  // Another message: not an error.
  kMalformed,
};

struct DecodeResult {
  DecodeStatus status = DecodeStatus::kNotClientEvent;
  ClientEvent event;  // Set when kDecoded.
  std::string error;  // Set when kMalformed.
};

// Never throws. A message named otherwise is kNotClientEvent; one whose
// entry 0 is not a string, whose entry 1 is not an int, or whose count is not
// the list size minus two is kMalformed with the reason in |error|.
DecodeResult DecodeClientEvent(CefRefPtr<CefProcessMessage> message);

}  // namespace hostkit

#endif  // HOSTKIT_CLIENT_EVENT_DECODER_H_
