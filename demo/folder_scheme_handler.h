// Serves a folder of the host's own over https, as CEF hosts serve their
// pages: a CefSchemeHandlerFactory registered for one host name, whose
// resource handler reads the file the URL's path names. Only files under
// the folder are served; anything else is 404.
#ifndef DEMO_FOLDER_SCHEME_HANDLER_H_
#define DEMO_FOLDER_SCHEME_HANDLER_H_

#include <string>

#include "include/cef_scheme.h"

namespace demo {

// The file |url| names under |folder| (absolute, no trailing slash):
// "index.html" for a path ending in '/'. Empty when the decoded path would
// leave the folder or holds a NUL or a backslash.
std::string FolderFileFor(const std::string& folder, const std::string& url);

// text/html, text/javascript, ... by the name's extension.
std::string MimeTypeFor(const std::string& path);

class FolderSchemeHandlerFactory : public CefSchemeHandlerFactory {
 public:
  explicit FolderSchemeHandlerFactory(const std::string& folder);

  // CefSchemeHandlerFactory, on the IO thread:
  CefRefPtr<CefResourceHandler> Create(CefRefPtr<CefBrowser> browser,
                                       CefRefPtr<CefFrame> frame,
                                       const CefString& scheme_name,
                                       CefRefPtr<CefRequest> request) override;

 private:
  const std::string folder_;
  IMPLEMENT_REFCOUNTING(FolderSchemeHandlerFactory);
};

}  // namespace demo

#endif  // DEMO_FOLDER_SCHEME_HANDLER_H_
