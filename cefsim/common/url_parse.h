// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The parts of a URL that both processes read, found as Chromium's url
// library finds them (url/url_parse.cc, ExtractScheme): the scheme, up to
// the first colon, and the authority after "//". A scheme starts with a
// letter, then letters, digits, "+", "-" and "." (RFC 3986; url/
// url_canon_etc.cc, CanonicalizeScheme): anything else is no URL of its own,
// a relative reference to the browser, an opaque origin to the renderer.
#ifndef CEFSIM_COMMON_URL_PARSE_H_
#define CEFSIM_COMMON_URL_PARSE_H_

#include <cstddef>
#include <string>

namespace cefsim {
namespace internal {

// The scheme, lowercased; empty when |url| has no valid one.
std::string SchemeOf(const std::string& url);

// For "scheme://authority/path?query#fragment": the authority as written,
// [*begin, *end), empty in "file:///a"; *end is where the path, query or
// fragment starts, or the end of |url|. False when |url| has no scheme or
// no "//" after it.
bool FindAuthority(const std::string& url, size_t* begin, size_t* end);

}  // namespace internal
}  // namespace cefsim

#endif  // CEFSIM_COMMON_URL_PARSE_H_
