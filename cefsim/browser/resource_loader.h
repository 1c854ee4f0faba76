// Loads a document or script for the stand-in's browser process as CEF's
// network service does: a URL that a registered scheme handler factory
// serves is read from the client's CefResourceHandler on the IO thread
// (libcef/browser/net_service/resource_handler_wrapper.cc and
// stream_reader_url_loader.cc); file: and data: URLs are read here; any
// other http(s) URL fails as it would with no network, and other schemes
// are unknown.
#ifndef CEFSIM_BROWSER_RESOURCE_LOADER_H_
#define CEFSIM_BROWSER_RESOURCE_LOADER_H_

#include <string>

#include "cefsim/browser/io_thread.h"
#include "include/cef_browser.h"
#include "include/cef_frame.h"

namespace cefsim {
namespace browser {

struct ResourceRequest {
  std::string url;
  cef_resource_type_t type = RT_SUB_RESOURCE;
  std::string referrer;
  // What the factory's Create gets; either may be null.
  CefRefPtr<CefBrowser> browser;
  CefRefPtr<CefFrame> frame;
};

struct LoadedResource {
  cef_errorcode_t error = ERR_NONE;
  // The response's, 200 for file: and data:; what OnLoadEnd reports.
  int status = 0;
  std::string status_text;
  std::string mime_type;
  std::string body;
};

// Blocks the calling thread, which must not be |io|'s, until the load is
// over. A handler that drops a callback without calling it fails the load
// with ERR_FAILED, as CEF's callback wrappers do; one that keeps it and
// never calls it keeps the caller waiting, as the page would in Chromium.
LoadedResource LoadResource(IoThread* io, const ResourceRequest& request);

// Chromium's text for a net error, as CEF's OnLoadError passes it.
std::string NetErrorText(cef_errorcode_t error);

}  // namespace browser
}  // namespace cefsim

#endif  // CEFSIM_BROWSER_RESOURCE_LOADER_H_
