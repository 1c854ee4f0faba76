// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "cefsim/browser/page_url.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <vector>

#include "cefsim/browser/local_file.h"
#include "cefsim/browser/public_suffixes.h"
#include "cefsim/common/ascii_lower.h"
#include "cefsim/common/url_parse.h"
#include "cefsim/common/url_unescape.h"

namespace cefsim {
namespace browser {
namespace {

using internal::AsciiLower;
using internal::SchemeOf;

// A hierarchical URL's parts: its scheme, host and path (query and
// fragment apart; a file's are dropped when it is read).
struct Parts {
  std::string scheme;
  std::string authority;  // As written but lowercased; "" for file:///.
  std::string host;
  std::string path;
  std::string rest;  // The query and fragment, from '?' or '#'.
};

bool Split(const std::string& url, Parts* parts) {
  size_t begin;
  size_t end;
  if (!internal::FindAuthority(url, &begin, &end))
    return false;
  parts->scheme = SchemeOf(url);
  parts->authority = AsciiLower(url.substr(begin, end - begin));
  parts->host = HostOf(url);
  // GURL writes file://localhost/ as file:///.
  if (parts->scheme == "file" && parts->host == "localhost")
    parts->authority.clear();
  const std::string tail = url.substr(end);
  const size_t rest = tail.find_first_of("?#");
  parts->path = tail.substr(0, rest);
  if (parts->path.empty())
    parts->path = "/";
  parts->rest = rest == std::string::npos ? "" : tail.substr(rest);
  return true;
}

// Tabs and line breaks anywhere in a URL are not part of it (url_util.cc,
// RemoveURLWhitespace).
std::string WithoutTabsAndNewlines(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c != '\t' && c != '\n' && c != '\r')
      out.push_back(c);
  }
  return out;
}

// As Chromium's URL parser takes a reference (url_parse_internal.h, TrimURL;
// then RemoveURLWhitespace).
std::string CleanReference(const std::string& reference) {
  size_t begin = 0;
  size_t end = reference.size();
  while (begin < end && static_cast<unsigned char>(reference[begin]) <= ' ')
    ++begin;
  while (end > begin && static_cast<unsigned char>(reference[end - 1]) <= ' ')
    --end;
  return WithoutTabsAndNewlines(reference.substr(begin, end - begin));
}

bool IsIpv4Literal(const std::string& host, int* first_octet) {
  int parts = 0;
  size_t i = 0;
  while (i <= host.size()) {
    const size_t dot = std::min(host.find('.', i), host.size());
    const std::string part = host.substr(i, dot - i);
    if (part.empty() || part.size() > 3 ||
        part.find_first_not_of("0123456789") != std::string::npos ||
        std::stoi(part) > 255) {
      return false;
    }
    if (parts++ == 0)
      *first_octet = std::stoi(part);
    i = dot + 1;
  }
  return parts == 4;
}

bool IsIpLiteral(const std::string& host) {
  int first_octet;
  return (!host.empty() && host[0] == '[') || IsIpv4Literal(host, &first_octet);
}

bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string RemoveDotSegments(const std::string& path) {
  std::vector<std::string> segments;
  size_t i = 1;
  while (i <= path.size()) {
    const size_t slash = path.find('/', i);
    const std::string segment = path.substr(
        i, slash == std::string::npos ? std::string::npos : slash - i);
    const bool last = slash == std::string::npos;
    if (segment == "..") {
      if (!segments.empty())
        segments.pop_back();
      if (last)
        segments.push_back("");
    } else if (segment == ".") {
      if (last)
        segments.push_back("");
    } else {
      segments.push_back(segment);
    }
    if (last)
      break;
    i = slash + 1;
  }
  std::string out;
  for (const std::string& segment : segments)
    out += "/" + segment;
  return out.empty() ? "/" : out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// WHATWG's forgiving-base64 decode, as Chromium reads a data: URL's
// payload (net/base/data_url.cc, Base64DecodePolicy::kForgiving): ASCII
// whitespace is dropped, one or two '=' may end it, and anything else that
// is no base64 (a misplaced '=', a length of 4n+1) fails.
bool Base64Decode(std::string text, std::string* out) {
  text.erase(std::remove_if(text.begin(), text.end(),
                            [](char c) {
                              return c == ' ' || c == '\t' || c == '\n' ||
                                     c == '\f' || c == '\r';
                            }),
             text.end());
  if (text.size() % 4 == 0 && !text.empty() && text.back() == '=') {
    text.pop_back();
    if (!text.empty() && text.back() == '=')
      text.pop_back();
  }
  if (text.size() % 4 == 1)
    return false;
  uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    int value;
    if (c >= 'A' && c <= 'Z')
      value = c - 'A';
    else if (c >= 'a' && c <= 'z')
      value = c - 'a' + 26;
    else if (c >= '0' && c <= '9')
      value = c - '0' + 52;
    else if (c == '+')
      value = 62;
    else if (c == '/')
      value = 63;
    else
      return false;
    bits = ((bits << 6) | static_cast<uint32_t>(value)) & 0xFFFFFF;
    count += 6;
    if (count >= 8) {
      count -= 8;
      out->push_back(static_cast<char>((bits >> count) & 0xFF));
    }
  }
  return true;
}

// A data: URL's header names base64 with a ";base64" parameter, in any
// case and anywhere after the MIME type (DataURL::Parse).
bool NamesBase64(const std::string& header) {
  size_t start = header.find(';');
  while (start != std::string::npos) {
    const size_t end = header.find(';', start + 1);
    std::string part =
        header.substr(start + 1, end == std::string::npos ? std::string::npos
                                                          : end - start - 1);
    part.erase(0, part.find_first_not_of(" \t"));
    part.erase(part.find_last_not_of(" \t") + 1);
    if (AsciiLower(part) == "base64")
      return true;
    start = end;
  }
  return false;
}

// FileURLToFilePath (net/base/filename_util.cc) refuses a path holding an
// encoded '/', which would become a separator, and an encoded NUL, which
// would end the name early.
bool HasEncodedSeparatorOrNul(const std::string& path) {
  for (size_t i = 0; i + 2 < path.size(); ++i) {
    if (path[i] != '%')
      continue;
    const int high = HexValue(path[i + 1]);
    const int low = HexValue(path[i + 2]);
    if (high >= 0 && low >= 0 &&
        (high * 16 + low == '/' || high * 16 + low == 0))
      return true;
  }
  return false;
}

}  // namespace

bool IsDataUrl(const std::string& url) {
  return SchemeOf(url) == "data";
}

bool IsFileUrl(const std::string& url) {
  return SchemeOf(url) == "file";
}

std::string HostOf(const std::string& url) {
  size_t begin;
  size_t end;
  if (!internal::FindAuthority(url, &begin, &end))
    return std::string();
  std::string host = url.substr(begin, end - begin);
  const size_t at = host.rfind('@');
  if (at != std::string::npos)
    host = host.substr(at + 1);
  // A port follows the last colon, outside an IPv6 address's brackets.
  const size_t colon = host.rfind(':');
  if (colon != std::string::npos &&
      (host.empty() || host[0] != '[' || host.rfind(']') < colon)) {
    host = host.substr(0, colon);
  }
  return AsciiLower(host);
}

bool IsLocalhost(const std::string& host) {
  int first_octet;
  if (IsIpv4Literal(host, &first_octet))
    return first_octet == 127;
  if (host == "[::1]" || host == "::1")
    return true;
  const std::string name =
      EndsWith(host, ".") ? host.substr(0, host.size() - 1) : host;
  return name == "localhost" ||
         (name.size() > 10 && EndsWith(name, ".localhost"));
}

std::string RegistrableDomain(const std::string& host) {
  if (host.empty() || IsIpLiteral(host))
    return std::string();
  // Leading dots are skipped and one trailing dot is kept but not looked up
  // (GetRegistryLengthImpl).
  const size_t first = host.find_first_not_of('.');
  if (first == std::string::npos)
    return std::string();
  const bool trailing_dot = host.back() == '.';
  const std::string name =
      host.substr(first, host.size() - first - (trailing_dot ? 1 : 0));
  const size_t suffix_length = PublicSuffixLength(name);
  if (suffix_length + 2 > name.size())
    return std::string();  // The host is the suffix itself.
  const size_t dot = name.rfind('.', name.size() - suffix_length - 2);
  const std::string domain =
      dot == std::string::npos ? name : name.substr(dot + 1);
  return trailing_dot ? domain + "." : domain;
}

std::string CanonicalUrl(const std::string& url) {
  const std::string cleaned = CleanReference(url);
  const std::string scheme = SchemeOf(cleaned);
  size_t begin;
  size_t end;
  if ((scheme != "http" && scheme != "https" && scheme != "file") ||
      !internal::FindAuthority(cleaned, &begin, &end)) {
    return cleaned;
  }
  // User information as written; the host lowercased, the scheme's default
  // port left out (url_canon_stdurl.cc, DefaultPortForScheme).
  std::string authority = cleaned.substr(begin, end - begin);
  const size_t at = authority.rfind('@');
  const std::string user =
      at == std::string::npos ? "" : authority.substr(0, at + 1);
  std::string host_port = AsciiLower(
      at == std::string::npos ? authority : authority.substr(at + 1));
  const size_t colon = host_port.rfind(':');
  if (colon != std::string::npos &&
      (host_port[0] != '[' || host_port.rfind(']') < colon)) {
    const std::string port = host_port.substr(colon + 1);
    if (port.empty() || (scheme == "http" && port == "80") ||
        (scheme == "https" && port == "443")) {
      host_port.erase(colon);
    }
  }
  if (scheme == "file" && host_port == "localhost")
    host_port.clear();
  // The path, "/" at least, with its dot segments resolved.
  std::string tail = cleaned.substr(end);
  if (tail.empty() || tail[0] != '/')
    tail.insert(0, "/");
  const std::string root = scheme + "://h";
  const std::string resolved = ResolveUrl(root + "/", tail);
  return scheme + "://" + user + host_port + resolved.substr(root.size());
}

std::string ResolveUrl(const std::string& base,
                       const std::string& reference_text) {
  std::string reference = CleanReference(reference_text);
  Parts parts;
  const bool hierarchical = Split(base, &parts);
  const std::string scheme = SchemeOf(reference);
  if (!scheme.empty()) {
    // "file:x.js" against a file: base is relative; with "//" it is not
    // (url_canon_relative.cc, DoIsRelativeURL).
    const size_t after = scheme.size() + 1;
    if (!hierarchical || scheme != parts.scheme ||
        reference.compare(after, 2, "//") == 0) {
      return reference;
    }
    reference = reference.substr(after);
  }
  if (!hierarchical)
    return std::string();
  const std::string authority = parts.scheme + "://" + parts.authority;
  if (reference.compare(0, 2, "//") == 0)
    return parts.scheme + ":" + reference;
  const size_t rest_at = reference.find_first_of("?#");
  const std::string path = reference.substr(0, rest_at);
  const std::string rest =
      rest_at == std::string::npos ? "" : reference.substr(rest_at);
  if (path.empty()) {
    // Only a query or a fragment, or nothing: the base's path stays.
    std::string base_rest = parts.rest;
    if (!rest.empty() && rest[0] == '?')
      base_rest = rest;
    else if (!rest.empty())
      base_rest = base_rest.substr(0, base_rest.find('#')) + rest;
    else
      base_rest = base_rest.substr(0, base_rest.find('#'));
    return authority + parts.path + base_rest;
  }
  if (path[0] == '/')
    return authority + RemoveDotSegments(path) + rest;
  const std::string directory = parts.path.substr(0, parts.path.rfind('/') + 1);
  return authority + RemoveDotSegments(directory + path) + rest;
}

std::string SiteOf(const std::string& url) {
  const std::string scheme = SchemeOf(url);
  if (scheme == "data")
    return std::string();
  // SiteInfo::GetSiteForURLInternal gives file: URLs no host.
  if (scheme == "file")
    return "file://";
  Parts parts;
  if (!Split(url, &parts) || parts.host.empty())
    return scheme + ":";
  if (scheme == "http" || scheme == "https") {
    const std::string domain = RegistrableDomain(parts.host);
    return scheme + "://" + (domain.empty() ? parts.host : domain);
  }
  return scheme + "://" + parts.host;
}

bool IsTooLongToLoad(const std::string& url) {
  return url.size() > kMaxUrlChars;
}

UrlContent ReadUrl(const std::string& url) {
  UrlContent content;
  if (IsTooLongToLoad(url)) {
    content.error = ERR_INVALID_URL;
    return content;
  }
  if (IsDataUrl(url)) {
    // The fragment is no content.
    const std::string data_url =
        WithoutTabsAndNewlines(url.substr(0, url.find('#')));
    const size_t comma = data_url.find(',');
    if (comma == std::string::npos) {
      content.error = ERR_INVALID_URL;
      return content;
    }
    // Byte for byte, as DataURL::Parse (net/base/data_url.cc) and
    // FileURLToFilePath unescape: CefURIDecode's rules would keep control
    // bytes escaped and lose bytes that are no UTF-8.
    const std::string payload =
        internal::UnescapeBinaryUrlComponent(data_url.substr(comma + 1));
    if (!NamesBase64(data_url.substr(5, comma - 5))) {
      content.text = payload;
    } else if (!Base64Decode(payload, &content.text)) {
      content.error = ERR_INVALID_URL;
      content.text.clear();
    }
    return content;
  }
  Parts parts;
  if (!IsFileUrl(url)) {
    content.error = ERR_UNKNOWN_URL_SCHEME;
    return content;
  }
  // FileURLLoader answers a URL that FileURLToFilePath refuses with
  // ERR_FAILED (content/browser/loader/file_url_loader_factory.cc).
  if (!Split(url, &parts) || !(parts.host.empty() || IsLocalhost(parts.host)) ||
      HasEncodedSeparatorOrNul(parts.path)) {
    content.error = ERR_FAILED;
    return content;
  }
  content.error =
      ReadLocalFile(internal::UnescapeBinaryUrlComponent(parts.path),
                    kMaxFileSize, &content.text);
  return content;
}

}  // namespace browser
}  // namespace cefsim
