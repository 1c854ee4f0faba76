// The stack of entered contexts. It holds a reference to each, so a context
// lives while it is entered.
#include "v8_context_impl.h"

namespace cefsim {
namespace internal {
namespace {

std::vector<CefRefPtr<V8ContextImpl>>& Stack() {
  static auto* stack = new std::vector<CefRefPtr<V8ContextImpl>>();
  return *stack;
}

}  // namespace

void PushContext(V8ContextImpl* context) {
  context->OnEntered();
  Stack().push_back(context);
}

void PopContext() {
  CefRefPtr<V8ContextImpl> context = Stack().back();
  Stack().pop_back();
  context->OnLeft();
}

V8ContextImpl* CurrentContext() {
  return Stack().empty() ? nullptr : Stack().back().get();
}

}  // namespace internal
}  // namespace cefsim
