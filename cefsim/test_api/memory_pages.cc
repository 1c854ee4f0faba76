// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "cefsim/test_api/memory_pages.h"

#include <algorithm>
#include <utility>

#include "include/cef_resource_handler.h"

namespace cefsim {
namespace {

// Serves a copy of its page (a request may outlive its factory's
// registration), or a redirect to |location|; no page is a 404.
class MemoryPageHandler : public CefResourceHandler {
 public:
  MemoryPageHandler() = default;
  explicit MemoryPageHandler(const MemoryPageFactory::Page& page)
      : found_(true),
        text_(page.text),
        mime_(page.mime_type),
        charset_(page.charset) {}
  explicit MemoryPageHandler(std::string location)
      : location_(std::move(location)) {}

  // The answer is already in memory, so the request is accepted on the spot and the callback for a
  // later decision goes unused.
  bool Open(CefRefPtr<CefRequest>,
            bool& handle_request,
            CefRefPtr<CefCallback>) override {
    handle_request = true;
    return true;
  }
  void GetResponseHeaders(CefRefPtr<CefResponse> response,
                          int64& response_length,
                          CefString&) override {
    if (!location_.empty()) {
      response->SetStatus(302);
      response->SetHeaderByName("Location", location_, true);
      return;
    }
    response->SetStatus(found_ ? 200 : 404);
    response->SetMimeType(found_ ? mime_ : "text/plain");
    response->SetCharset(charset_);
    // A 404 has no text, so its length is 0 and the first Read ends the body.
    response_length = static_cast<int64>(text_.size());
  }
  bool Read(void* data_out,
            int bytes_to_read,
            int& bytes_read,
            CefRefPtr<CefResourceReadCallback>) override {
    // Copies the next piece and moves offset_ past it; offset_ never exceeds the text's size, so
    // the subtraction cannot wrap. With 10 bytes of text and room for 4, the calls give 4, 4 and 2
    // bytes, then 0 with false, which tells CEF the body is complete.
    const size_t left = text_.size() - offset_;
    bytes_read = static_cast<int>(std::min<size_t>(left, bytes_to_read));
    if (bytes_read > 0)
      text_.copy(static_cast<char*>(data_out), bytes_read, offset_);
    offset_ += bytes_read;
    return bytes_read > 0;
  }
  void Cancel() override {}

 private:
  const bool found_ = false;
  const std::string text_;
  const std::string mime_;
  const std::string charset_;
  const std::string location_;
  size_t offset_ = 0;
  IMPLEMENT_REFCOUNTING(MemoryPageHandler);
};

// The size check comes first: for a text shorter than the ending, the unsigned subtraction would
// wrap and compare would throw.
bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() &&
         text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::map<std::string, MemoryPageFactory::Page> TypedByName(
    std::map<std::string, std::string> pages) {
  std::map<std::string, MemoryPageFactory::Page> typed;
  // The reference is not const so that the text can be moved out of the map, which is this
  // function's own copy. The test is on the whole URL: one ending in "/x.js" is a script, one
  // ending in "/x.js?v=1" is text/html.
  for (auto& page : pages) {
    const bool script = EndsWith(page.first, ".js");
    typed[page.first] = {std::move(page.second),
                         script ? "text/javascript" : "text/html", ""};
  }
  return typed;
}

}  // namespace

MemoryPageFactory::MemoryPageFactory(std::map<std::string, std::string> pages)
    : pages_(TypedByName(std::move(pages))) {}

MemoryPageFactory::MemoryPageFactory(std::map<std::string, Page> pages)
    : pages_(std::move(pages)) {}

void MemoryPageFactory::AddRedirect(const std::string& url,
                                    const std::string& location) {
  redirects_[url] = location;
}

CefRefPtr<CefResourceHandler> MemoryPageFactory::Create(
    CefRefPtr<CefBrowser>,
    CefRefPtr<CefFrame>,
    const CefString&,
    CefRefPtr<CefRequest> request) {
  const std::string url = request->GetURL().ToString();
  // Redirects are looked up first, so a URL in both tables is redirected. Both lookups need the
  // exact URL, query included.
  const auto redirect = redirects_.find(url);
  if (redirect != redirects_.end())
    return new MemoryPageHandler(redirect->second);
  const auto it = pages_.find(url);
  // An unknown URL still gets a handler: returning null would leave the request to CEF's default
  // handling instead of a 404.
  if (it == pages_.end())
    return new MemoryPageHandler();
  return new MemoryPageHandler(it->second);
}

}  // namespace cefsim
