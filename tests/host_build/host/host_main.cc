// The kit's host example, linked: the client takes a "TriggerClientEvent"
// for an event it has no handler for and logs it, as a browser's UI thread
// would receive it.
#include "host_client.h"

int main() {
  CefRefPtr<HostApp> app(new HostApp());
  CefRefPtr<HostClient> client(new HostClient());
  CefRefPtr<CefProcessMessage> message =
      CefProcessMessage::Create(trigger_client_event::kMessageName);
  CefRefPtr<CefListValue> arguments = message->GetArgumentList();
  arguments->SetString(trigger_client_event::kEventNameIndex, "party");
  arguments->SetInt(trigger_client_event::kArgumentCountIndex, 0);
  const bool handled =
      client->OnProcessMessageReceived(nullptr, nullptr, PID_RENDERER, message);
  return handled ? 1 : 0;
}
