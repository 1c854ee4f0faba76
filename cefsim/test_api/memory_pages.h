// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Pages served from memory through a scheme handler factory, as CEF hosts
// serve theirs, for tests and benchmarks of the browser process: every
// request is answered at once, 404 for a URL it does not have.
#ifndef CEFSIM_TEST_API_MEMORY_PAGES_H_
#define CEFSIM_TEST_API_MEMORY_PAGES_H_

#include <map>
#include <string>

#include "include/cef_scheme.h"

namespace cefsim {

class MemoryPageFactory : public CefSchemeHandlerFactory {
 public:
  // What a page's response holds: its bytes, CefResponse's MIME type and
  // charset.
  struct Page {
    std::string text;
    std::string mime_type;
    std::string charset;
  };

  // The text of each page by its whole URL; one ending in ".js" is served
  // as text/javascript, the others as text/html, with no charset.
  explicit MemoryPageFactory(std::map<std::string, std::string> pages);
  // Each page by its whole URL, as given.
  explicit MemoryPageFactory(std::map<std::string, Page> pages);

  // |url| is answered with a 302 to |location|. Only before the factory is
  // registered: its handlers read the table on the IO thread.
  void AddRedirect(const std::string& url, const std::string& location);

  CefRefPtr<CefResourceHandler> Create(CefRefPtr<CefBrowser> browser,
                                       CefRefPtr<CefFrame> frame,
                                       const CefString& scheme_name,
                                       CefRefPtr<CefRequest> request) override;

 private:
  const std::map<std::string, Page> pages_;
  std::map<std::string, std::string> redirects_;
  IMPLEMENT_REFCOUNTING(MemoryPageFactory);
};

}  // namespace cefsim

#endif  // CEFSIM_TEST_API_MEMORY_PAGES_H_
