// DOMException in every context: what Blink throws for a refused
// cross-origin access ("SecurityError") is one, an Error by its prototype
// chain, with the name, message and legacy code of the interface.
#ifndef CEFSIM_SRC_ENGINE_DOM_EXCEPTION_H_
#define CEFSIM_SRC_ENGINE_DOM_EXCEPTION_H_

#include <v8.h>

namespace cefsim {
namespace internal {

// Defines DOMException on the context's global (writable, configurable, not
// enumerable, as Web IDL's interface objects are) and keeps the original
// where page script cannot replace it.
void InstallDomException(v8::Local<v8::Context> context);

// A new DOMException of |context|'s, or an Error with |message| where the
// context has none.
v8::Local<v8::Value> MakeDomException(v8::Local<v8::Context> context,
                                      const char* message,
                                      const char* name);

}  // namespace internal
}  // namespace cefsim

#endif  // CEFSIM_SRC_ENGINE_DOM_EXCEPTION_H_
