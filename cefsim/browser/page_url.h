// The URLs that the stand-in's browser process loads: file: and data:,
// resolved, read and grouped into sites as Chromium does for these schemes.
#ifndef CEFSIM_BROWSER_PAGE_URL_H_
#define CEFSIM_BROWSER_PAGE_URL_H_

#include <cstddef>
#include <string>

#include "include/internal/cef_types.h"

namespace cefsim {
namespace browser {

// |reference| (absolute, scheme-relative, path-absolute or relative) read
// against |base|, with "." and ".." segments removed. Empty when it cannot
// be resolved (a relative reference against a data: URL).
std::string ResolveUrl(const std::string& base, const std::string& reference);

// The site that decides which render process a document gets, as Chromium's
// site isolation has it: a file: URL's scheme and host (file:/// and
// file://localhost/ are the same), a data: URL's none (empty: a data:
// sub-frame stays in the process of the page that holds it, and a data:
// main frame gets one of its own).
std::string SiteOf(const std::string& url);

bool IsDataUrl(const std::string& url);
bool IsFileUrl(const std::string& url);

// The longest URL loaded: the renderer refuses longer ones over IPC, so
// NavigationController refuses to navigate to them (url::kMaxURLChars,
// url/url_constants.h; navigation_controller_impl.cc).
constexpr size_t kMaxUrlChars = 2 * 1024 * 1024;

bool IsTooLongToLoad(const std::string& url);

struct UrlContent {
  cef_errorcode_t error = ERR_NONE;
  std::string text;  // The bytes of the file or of the data: URL's payload.
};

// Reads a file: URL whose host is empty or local (localhost, *.localhost,
// which Chromium's POSIX file loader reads from this machine) as
// ReadLocalFile does, or decodes a data: URL (percent-encoded or ;base64,
// its #fragment left out). A file: URL with another host or an encoded '/'
// or NUL gives ERR_FAILED, a broken data: URL and one longer than
// kMaxUrlChars ERR_INVALID_URL, other schemes ERR_UNKNOWN_URL_SCHEME: the
// stand-in has no network.
UrlContent ReadUrl(const std::string& url);

}  // namespace browser
}  // namespace cefsim

#endif  // CEFSIM_BROWSER_PAGE_URL_H_
