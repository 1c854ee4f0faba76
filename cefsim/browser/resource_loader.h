// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Loads a document or script for the stand-in's browser process as CEF's
// network service does: a URL that a registered scheme handler factory
// serves is read from the client's CefResourceHandler on the IO thread
// (libcef/browser/net_service/resource_handler_wrapper.cc and
// stream_reader_url_loader.cc); file: and data: URLs are read here; any
// other http(s) URL fails as it would with no network, and other schemes
// are unknown.
#ifndef CEFSIM_BROWSER_RESOURCE_LOADER_H_
#define CEFSIM_BROWSER_RESOURCE_LOADER_H_

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "cefsim/browser/io_thread.h"
#include "cefsim/channel/channel.h"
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
  // The URL the response came from: the request's, or where its redirects
  // led.
  std::string url;
  cef_errorcode_t error = ERR_NONE;
  // The response's, 200 for file: and data:; what OnLoadEnd reports.
  int status = 0;
  std::string status_text;
  // The Content-Type's type and charset (CefResponse's, or a data: URL's).
  std::string mime_type;
  std::string charset;
  std::string body;
};

// What one response may hold. The stand-in reads a whole document or
// script before the renderer gets it (Chromium streams them), and nothing
// bigger than one channel message could reach the renderer; a handler that
// sends more fails the load with ERR_INSUFFICIENT_RESOURCES, as Chromium's
// SimpleURLLoader fails a body it reads into memory past its bound.
constexpr size_t kMaxResponseBodySize = channel::kMaxPayloadSize;

// How many redirects one load follows; the next fails it with
// ERR_TOO_MANY_REDIRECTS (net::URLRequest::kMaxRedirects, which
// NavigationURLLoaderImpl and Blink's loader also count to).
constexpr int kMaxRedirects = 20;

// A load that a client's handler serves, on the IO thread.
class ResourceLoad {
 public:
  virtual ~ResourceLoad() = default;
  // From any thread: the load ends as ERR_ABORTED, and the handler is
  // cancelled, unless it ended already.
  virtual void Cancel() = 0;
};

using ResourceLoaded = std::function<void(LoadedResource)>;

// Returns at once. |done| runs once: within the call for a URL that no
// handler serves (the stand-in's own loaders read it there and then), on
// the IO thread for a handler's. A handler that drops a callback without
// calling it fails the load with ERR_FAILED, as CEF's callback wrappers
// do; one that keeps it and never calls it keeps the load open until it
// is cancelled, as the page would wait in Chromium.
std::shared_ptr<ResourceLoad> StartResourceLoad(IoThread* io,
                                                const ResourceRequest& request,
                                                ResourceLoaded done);

// StartResourceLoad, waited for: for a thread that is neither the UI
// thread nor |io|'s.
LoadedResource LoadResource(IoThread* io, const ResourceRequest& request);

// net::ErrorToShortString: "ERR_FILE_NOT_FOUND", as CEF's OnLoadError
// passes it (CefBrowserContentsDelegate::OnLoadError).
std::string NetErrorShortName(cef_errorcode_t error);

// net::ErrorToString: "net::ERR_FILE_NOT_FOUND", as Blink's console shows a
// resource that failed.
std::string NetErrorText(cef_errorcode_t error);

}  // namespace browser
}  // namespace cefsim

#endif  // CEFSIM_BROWSER_RESOURCE_LOADER_H_
