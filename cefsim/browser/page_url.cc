#include "cefsim/browser/page_url.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <vector>

#include "cefsim/browser/local_file.h"
#include "cefsim/src/common/ascii_lower.h"
#include "cefsim/src/common/url_parse.h"

namespace cefsim {
namespace browser {
namespace {

using internal::AsciiLower;
using internal::SchemeOf;

// A hierarchical URL's parts: "scheme://host" and the path (query and
// fragment dropped: the stand-in reads files, which have neither).
struct Parts {
  std::string scheme;
  std::string host;
  std::string path;
};

bool Split(const std::string& url, Parts* parts) {
  size_t begin;
  size_t end;
  if (!internal::FindAuthority(url, &begin, &end))
    return false;
  parts->scheme = SchemeOf(url);
  parts->host = AsciiLower(url.substr(begin, end - begin));
  if (parts->host == "localhost")
    parts->host.clear();
  std::string rest = url.substr(end);
  rest = rest.substr(0, rest.find_first_of("?#"));
  parts->path = rest.empty() ? "/" : rest;
  return true;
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

std::string PercentDecode(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
        HexValue(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 +
                                      HexValue(text[i + 2])));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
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

bool IsLocalHost(const std::string& host) {
  const std::string suffix = ".localhost";
  return host.empty() || (host.size() > suffix.size() &&
                          host.compare(host.size() - suffix.size(),
                                       suffix.size(), suffix) == 0);
}

}  // namespace

bool IsDataUrl(const std::string& url) {
  return SchemeOf(url) == "data";
}

bool IsFileUrl(const std::string& url) {
  return SchemeOf(url) == "file";
}

std::string ResolveUrl(const std::string& base, const std::string& reference) {
  if (!SchemeOf(reference).empty())
    return reference;
  Parts parts;
  if (!Split(base, &parts))
    return std::string();
  const std::string authority =
      parts.scheme + "://" + (parts.host.empty() ? "" : parts.host);
  if (reference.compare(0, 2, "//") == 0)
    return parts.scheme + ":" + reference;
  if (!reference.empty() && reference[0] == '/')
    return authority + RemoveDotSegments(reference);
  const std::string directory = parts.path.substr(0, parts.path.rfind('/') + 1);
  const std::string path = reference.substr(0, reference.find_first_of("?#"));
  return authority + RemoveDotSegments(directory + path);
}

std::string SiteOf(const std::string& url) {
  if (IsDataUrl(url))
    return std::string();
  Parts parts;
  if (!Split(url, &parts))
    return SchemeOf(url) + ":";
  return parts.scheme + "://" + parts.host;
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
    // URL parsing drops tabs and line breaks; the fragment is no content.
    std::string spec = url.substr(0, url.find('#'));
    spec.erase(std::remove_if(
                   spec.begin(), spec.end(),
                   [](char c) { return c == '\t' || c == '\n' || c == '\r'; }),
               spec.end());
    const size_t comma = spec.find(',');
    if (comma == std::string::npos) {
      content.error = ERR_INVALID_URL;
      return content;
    }
    const std::string payload = PercentDecode(spec.substr(comma + 1));
    if (!NamesBase64(spec.substr(5, comma - 5))) {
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
  if (!Split(url, &parts) || !IsLocalHost(parts.host) ||
      HasEncodedSeparatorOrNul(parts.path)) {
    content.error = ERR_FAILED;
    return content;
  }
  content.error =
      ReadLocalFile(PercentDecode(parts.path), kMaxFileSize, &content.text);
  return content;
}

}  // namespace browser
}  // namespace cefsim
