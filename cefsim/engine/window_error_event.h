// The window's error event, as Blink fires it for every reported exception
// (V8Initializer's MessageHandlerInMainThread, then
// ExecutionContext::DispatchErrorEvent): the listeners that
// window.addEventListener added and the onerror handler, in the order they
// were added. The window is a small EventTarget here: listeners of any type
// are kept, only "error" is ever fired.
#ifndef CEFSIM_SRC_ENGINE_WINDOW_ERROR_EVENT_H_
#define CEFSIM_SRC_ENGINE_WINDOW_ERROR_EVENT_H_

#include <v8.h>

namespace cefsim {
namespace internal {

// addEventListener, removeEventListener and onerror on the context's global.
void InstallWindowEventTarget(v8::Local<v8::Context> context);

// Fires an ErrorEvent for |message| at the context's window, with |context|
// entered. True when a listener cancelled it (preventDefault, or onerror
// returning true): Blink then leaves the error off the console.
bool FireErrorEvent(v8::Local<v8::Context> context,
                    v8::Local<v8::Message> message,
                    v8::Local<v8::Value> error);

}  // namespace internal
}  // namespace cefsim

#endif  // CEFSIM_SRC_ENGINE_WINDOW_ERROR_EVENT_H_
