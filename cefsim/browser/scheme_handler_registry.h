// The global request context's scheme handler factories, found for a URL as
// CEF finds them (libcef/browser/iothread_state.cc): the factory of the
// scheme and host first, then the scheme's factory for every host.
#ifndef CEFSIM_BROWSER_SCHEME_HANDLER_REGISTRY_H_
#define CEFSIM_BROWSER_SCHEME_HANDLER_REGISTRY_H_

#include <string>

#include "include/cef_scheme.h"

namespace cefsim {
namespace browser {

CefRefPtr<CefSchemeHandlerFactory> FindSchemeHandlerFactory(
    const std::string& url);

// Every factory goes, as the global context does at CefShutdown.
void ClearSchemeHandlerFactories();

}  // namespace browser
}  // namespace cefsim

#endif  // CEFSIM_BROWSER_SCHEME_HANDLER_REGISTRY_H_
