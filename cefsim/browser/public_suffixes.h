// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The public suffix list, as Chromium's net::registry_controlled_domains
// reads it for sites (INCLUDE_PRIVATE_REGISTRIES, INCLUDE_UNKNOWN_
// REGISTRIES): the list's rules, wildcards and exceptions, its private
// section too, read from Debian's publicsuffix package at first use.
#ifndef CEFSIM_BROWSER_PUBLIC_SUFFIXES_H_
#define CEFSIM_BROWSER_PUBLIC_SUFFIXES_H_

#include <cstddef>
#include <string>

namespace cefsim {
namespace browser {

// Where Debian's publicsuffix package puts the list.
constexpr char kPublicSuffixListPath[] =
    "/usr/share/publicsuffix/public_suffix_list.dat";

// The length of |name|'s public suffix ("co.uk" of "a.b.co.uk"): the
// prevailing rule's, an exception's being the rule less its first label;
// with no rule, the last label, as the list's default rule "*" has it.
// |name| is a lowercased host name without a trailing dot. When the list
// cannot be read, this says so once on standard error and every name takes
// the default rule.
size_t PublicSuffixLength(const std::string& name);

}  // namespace browser
}  // namespace cefsim

#endif  // CEFSIM_BROWSER_PUBLIC_SUFFIXES_H_
