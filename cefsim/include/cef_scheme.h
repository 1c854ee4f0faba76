// Schemes: custom ones registered at start-up, and factories that serve the
// requests of a scheme (and a domain, for standard schemes) from the
// client's own code.
#ifndef CEF_INCLUDE_CEF_SCHEME_H_
#define CEF_INCLUDE_CEF_SCHEME_H_

#include "include/cef_base.h"
#include "include/cef_browser.h"
#include "include/cef_frame.h"
#include "include/cef_request.h"
#include "include/cef_resource_handler.h"
#include "include/cef_response.h"

class CefSchemeHandlerFactory;

// Adds, replaces or (with a null factory) removes the factory of
// |scheme_name| and |domain_name|, both matched without regard to case; an
// empty domain matches every host. From any thread of the browser process;
// false before CefInitialize or after CefShutdown.
bool CefRegisterSchemeHandlerFactory(
    const CefString& scheme_name,
    const CefString& domain_name,
    CefRefPtr<CefSchemeHandlerFactory> factory);

bool CefClearSchemeHandlerFactories();

class CefSchemeRegistrar {
 public:
  virtual ~CefSchemeRegistrar() {}
  virtual bool AddCustomScheme(const CefString& scheme_name, int options) = 0;
};

// Called on the IO thread; a null handler leaves the request to the
// built-in handling of its scheme.
class CefSchemeHandlerFactory : public virtual CefBaseRefCounted {
 public:
  virtual CefRefPtr<CefResourceHandler> Create(
      CefRefPtr<CefBrowser> browser,
      CefRefPtr<CefFrame> frame,
      const CefString& scheme_name,
      CefRefPtr<CefRequest> request) = 0;
};

#endif  // CEF_INCLUDE_CEF_SCHEME_H_
