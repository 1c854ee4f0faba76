// The page-global object through which pages reach the native side of the
// bridge. The render process sets it in every script context
// (v8helpers/context_setup.cc) and binds each function below on it; the
// page script (script/page_event_script.js) and its declarations
// (script/ucef.d.ts) call it by these names, and the tests read them here.
#ifndef MESSAGE_CLIENT_OBJECT_H_
#define MESSAGE_CLIENT_OBJECT_H_

namespace client_object {

// The property of the global object: `client`.
inline constexpr char kGlobalName[] = "client";

// client.TriggerEvent(name, ...args): sends "TriggerClientEvent"
// (trigger_client_event.h) to the browser process.
inline constexpr char kTriggerEvent[] = "TriggerEvent";

// Every function above, in the order they are bound: what the object holds
// and nothing else (the tests and the page author's guide hold to it).
inline constexpr const char* kFunctions[] = {kTriggerEvent};

}  // namespace client_object

#endif  // MESSAGE_CLIENT_OBJECT_H_
