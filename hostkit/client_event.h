// Reading the "TriggerClientEvent" message that pages send through
// client.TriggerEvent (uCef.triggerEvent).
#ifndef HOSTKIT_CLIENT_EVENT_H_
#define HOSTKIT_CLIENT_EVENT_H_

#include <string>

#include "include/cef_process_message.h"
#include "include/cef_values.h"
#include "message/trigger_client_event.h"

namespace hostkit {

// The message name; message/trigger_client_event.h has its layout.
inline constexpr const auto& kClientEventMessageName =
    trigger_client_event::kMessageName;

struct ClientEvent {
  CefString name;
  // The event arguments alone, in order, in a list of their own that the
  // message does not share.
  CefRefPtr<CefListValue> arguments;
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

#endif  // HOSTKIT_CLIENT_EVENT_H_
