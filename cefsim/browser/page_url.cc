#include "cefsim/browser/page_url.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <vector>

#include "cefsim/common/ascii_lower.h"
#include "cefsim/common/url_parse.h"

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

bool Base64Decode(const std::string& text, std::string* out) {
  int bits = 0;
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
    else if (c == '=' || c == ' ' || c == '\n' || c == '\r' || c == '\t')
      continue;
    else
      return false;
    bits = ((bits << 6) | value) & 0xFFFFFF;  // Three bytes at most.
    count += 6;
    if (count >= 8) {
      count -= 8;
      out->push_back(static_cast<char>((bits >> count) & 0xFF));
    }
  }
  return true;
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

UrlContent ReadUrl(const std::string& url) {
  UrlContent content;
  if (IsDataUrl(url)) {
    const size_t comma = url.find(',');
    if (comma == std::string::npos) {
      content.error = ERR_INVALID_URL;
      return content;
    }
    const std::string header = AsciiLower(url.substr(5, comma - 5));
    const std::string payload = PercentDecode(url.substr(comma + 1));
    const bool base64 = header.size() >= 7 &&
                        header.compare(header.size() - 7, 7, ";base64") == 0;
    if (!base64) {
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
  if (!Split(url, &parts) || !IsLocalHost(parts.host)) {
    content.error = ERR_INVALID_URL;
    return content;
  }
  const std::string path = PercentDecode(parts.path);
  struct stat info;
  if (stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) {
    content.error = ERR_FILE_NOT_FOUND;
    return content;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    content.error = ERR_ACCESS_DENIED;
    return content;
  }
  std::ostringstream text;
  text << in.rdbuf();
  content.text = text.str();
  return content;
}

}  // namespace browser
}  // namespace cefsim
