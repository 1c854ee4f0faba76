// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "demo/folder_scheme_handler.h"

#include <algorithm>
#include <cstring>

#include "demo/regular_file.h"
#include "demo/timer_watch.h"
#include "include/cef_parser.h"
#include "include/wrapper/cef_helpers.h"

namespace demo {
namespace {

// The URL's path: after "scheme://authority", up to a query or fragment.
std::string PathOf(const std::string& url) {
  const size_t scheme_end = url.find("://");
  if (scheme_end == std::string::npos)
    return std::string();
  // Starts past "://" so that its slashes don't count. A '?' or '#' met before any '/' means the
  // URL has no path, which reads as "/".
  const size_t path = url.find_first_of("/?#", scheme_end + 3);
  if (path == std::string::npos || url[path] != '/')
    return "/";
  // With no query or fragment the count is npos - path, still at least the rest of the string, and
  // substr stops at the end.
  return url.substr(path, url.find_first_of("?#", path) - path);
}

// Answers at once: the file is read whole in Open, the pages being small.
class FileHandler : public CefResourceHandler {
 public:
  explicit FileHandler(const std::string& folder) : folder_(folder) {}

  bool Open(CefRefPtr<CefRequest> request,
            bool& handle_request,
            CefRefPtr<CefCallback> callback) override {
    CEF_REQUIRE_IO_THREAD();
    handle_request = true;
    const std::string file =
        FolderFileFor(folder_, request->GetURL().ToString());
    if (!file.empty() && ReadRegularFile(file, &body_)) {
      status_ = 200;
      mime_type_ = MimeTypeFor(file);
      // Ahead of the page's scripts, to see the timers they set.
      if (mime_type_ == "text/html")
        body_ = WithTimerWatch(body_);
    } else {
      status_ = 404;
      mime_type_ = "text/plain";
      body_ = "not found\n";
    }
    return true;
  }

  void GetResponseHeaders(CefRefPtr<CefResponse> response,
                          int64& response_length,
                          CefString& redirectUrl) override {
    CEF_REQUIRE_IO_THREAD();
    response->SetStatus(status_);
    response->SetMimeType(mime_type_);
    response_length = static_cast<int64>(body_.size());
  }

  bool Read(void* data_out,
            int bytes_to_read,
            int& bytes_read,
            CefRefPtr<CefResourceReadCallback> callback) override {
    CEF_REQUIRE_IO_THREAD();
    // Cannot wrap: offset_ grows only by bytes_read, which is at most |left|.
    const size_t left = body_.size() - offset_;
    // A negative size is raised to 0 before the cast, which would otherwise make it huge. A body
    // of 10 bytes read 8 at a time gives 8, then 2, then 0 and false.
    bytes_read = static_cast<int>(
        std::min(left, static_cast<size_t>(std::max(bytes_to_read, 0))));
    if (bytes_read == 0)
      return false;  // The body is all read.
    std::memcpy(data_out, body_.data() + offset_, bytes_read);
    offset_ += bytes_read;
    return true;
  }

  void Cancel() override { CEF_REQUIRE_IO_THREAD(); }

 private:
  const std::string folder_;
  int status_ = 0;
  std::string mime_type_;
  std::string body_;
  size_t offset_ = 0;
  IMPLEMENT_REFCOUNTING(FileHandler);
};

}  // namespace

std::string FolderFileFor(const std::string& folder, const std::string& url) {
  // Every escape a file name may hold, separators too: the checks below see
  // what they make. Text that unescapes to no UTF-8 stays escaped.
  std::string path =
      CefURIDecode(PathOf(url), true,
                   static_cast<cef_uri_unescape_rule_t>(
                       UU_SPACES | UU_PATH_SEPARATORS |
                       UU_URL_SPECIAL_CHARS_EXCEPT_PATH_SEPARATORS))
          .ToString();
  if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos ||
      path.find('\\') != std::string::npos) {
    return std::string();
  }
  // Chromium removes dot segments it can see; an encoded one arrives here.
  for (size_t at = 0; at < path.size();) {
    const size_t next = std::min(path.find('/', at + 1), path.size());
    const std::string segment = path.substr(at + 1, next - at - 1);
    if (segment == ".." || segment == ".")
      return std::string();
    at = next;
  }
  if (path.back() == '/')
    path += "index.html";
  return folder + path;
}

std::string MimeTypeFor(const std::string& path) {
  const size_t dot = path.rfind('.');
  // A dot before a later '/' belongs to a folder name: "/site.v2/readme" has no extension.
  const std::string extension =
      dot == std::string::npos || path.find('/', dot) != std::string::npos
          ? ""
          : path.substr(dot + 1);
  if (extension == "html" || extension == "htm")
    return "text/html";
  if (extension == "js" || extension == "mjs")
    return "text/javascript";
  if (extension == "css")
    return "text/css";
  if (extension == "json")
    return "application/json";
  if (extension == "svg")
    return "image/svg+xml";
  if (extension == "png")
    return "image/png";
  if (extension == "txt")
    return "text/plain";
  return "application/octet-stream";
}

FolderSchemeHandlerFactory::FolderSchemeHandlerFactory(
    const std::string& folder)
    : folder_(folder) {}

CefRefPtr<CefResourceHandler> FolderSchemeHandlerFactory::Create(
    CefRefPtr<CefBrowser> browser,
    CefRefPtr<CefFrame> frame,
    const CefString& scheme_name,
    CefRefPtr<CefRequest> request) {
  CEF_REQUIRE_IO_THREAD();
  return new FileHandler(folder_);
}

}  // namespace demo
