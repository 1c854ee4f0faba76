// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The URLs that the stand-in's browser process loads, resolved and grouped
// into sites as Chromium does, and the file: and data: ones read.
#ifndef CEFSIM_BROWSER_PAGE_URL_H_
#define CEFSIM_BROWSER_PAGE_URL_H_

#include <cstddef>
#include <string>

#include "include/internal/cef_types.h"

namespace cefsim {
namespace browser {

// |reference| (absolute, scheme-relative, path-absolute or relative, or
// "scheme:path" of the base's own scheme) read against |base|, with "." and
// ".." segments removed; its query and fragment kept. Spaces and control
// characters around it and tabs and line breaks within it are dropped
// first. Empty when it cannot be resolved (a relative reference against a
// data: URL).
std::string ResolveUrl(const std::string& base, const std::string& reference);

// An absolute http:, https: or file: URL as GURL writes it: the scheme and
// host lowercased, the scheme's default port left out, an empty path "/"
// ("https://App.Test" is "https://app.test/"), dot segments resolved,
// file://localhost/ as file:///. Other URLs come back as given, less the
// spaces and control characters around them and tabs and line breaks
// within.
std::string CanonicalUrl(const std::string& url);

// The site that decides which render process a document gets, as Chromium's
// site isolation has it: every file: URL is one site whatever its host; an
// http(s) URL's is its scheme and registrable domain (the host itself for
// an IP address or a name with no label before its suffix); a data: URL's
// none (empty: a data: sub-frame stays in the process of the page that
// holds it, and a data: main frame gets one of its own).
std::string SiteOf(const std::string& url);

// The host of a hierarchical URL, lowercased, without user information or
// port; empty when it has none.
std::string HostOf(const std::string& url);

// The host's registrable domain ("eTLD+1"): the public suffix and the label
// before it, by the whole public suffix list with its private registries
// (PublicSuffixLength); for a name the list does not know the last label
// is the suffix. Empty for an IP address, a single label or a host that is
// a suffix itself.
std::string RegistrableDomain(const std::string& host);

// localhost, *.localhost (with or without a trailing dot) and loopback
// addresses, which Chromium resolves to this machine without asking DNS.
bool IsLocalhost(const std::string& host);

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

// Reads a file: URL whose host is empty or local (IsLocalhost, which
// Chromium's POSIX file loader reads from this machine) as ReadLocalFile
// does, or decodes a data: URL (percent-encoded or ;base64, its #fragment
// left out). A file: URL with another host or an encoded '/' or NUL gives
// ERR_FAILED, a broken data: URL and one longer than kMaxUrlChars
// ERR_INVALID_URL; other schemes give ERR_UNKNOWN_URL_SCHEME: they are the
// resource loader's.
UrlContent ReadUrl(const std::string& url);

}  // namespace browser
}  // namespace cefsim

#endif  // CEFSIM_BROWSER_PAGE_URL_H_
