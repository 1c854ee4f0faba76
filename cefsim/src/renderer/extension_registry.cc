// CefRegisterExtension records; RenderProcess runs the code in new contexts.
#include "cefsim/test/extensions.h"

namespace cefsim {
namespace {

// Allocated on first use and not deleted, so an extension can be registered during static
// initialization, and the list outlives static destruction.
std::vector<Extension>& Extensions() {
  static std::vector<Extension>* extensions = new std::vector<Extension>();
  return *extensions;
}

}  // namespace

// Returns the live list, not a copy: registering or clearing during a walk over it invalidates the
// iterators.
const std::vector<Extension>& RegisteredExtensions() {
  return Extensions();
}

void ClearRegisteredExtensions() {
  Extensions().clear();
}

}  // namespace cefsim

bool CefRegisterExtension(const CefString& extension_name,
                          const CefString& javascript_code,
                          CefRefPtr<CefV8Handler> handler) {
  cefsim::Extensions().push_back({extension_name, javascript_code, handler});
  return true;
}
