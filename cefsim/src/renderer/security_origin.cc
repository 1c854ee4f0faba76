/*
 * Reduces a URL's text to scheme, host and any port that differs from the scheme's default, or to
 * an empty string when it has no usable scheme or host. The text is cut by position, with small
 * helpers for lower-casing and default ports, and no state is kept between calls.
 */
#include "cefsim/src/renderer/security_origin.h"

#include <cctype>

namespace cefsim {
namespace internal {
namespace {

std::string Lower(std::string text) {
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The port a scheme has when the URL names none: it is left out of the
// token, as url::Origin drops a default port.
const char* DefaultPort(const std::string& scheme) {
  if (scheme == "http" || scheme == "ws")
    return "80";
  if (scheme == "https" || scheme == "wss")
    return "443";
  return "";
}

}  // namespace

std::string SecurityTokenForUrl(const std::string& url) {
  const size_t colon = url.find(':');
  if (colon == std::string::npos || colon == 0)
    return std::string();
  const std::string scheme = Lower(url.substr(0, colon));
  for (char c : scheme) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' &&
        c != '.') {
      return std::string();
    }
  }
  if (scheme == "file")
    return "file://";
  if (url.compare(colon + 1, 2, "//") != 0)
    return std::string();
  const size_t start = colon + 3;
  size_t end = url.find_first_of("/?#", start);
  if (end == std::string::npos)
    end = url.size();
  std::string authority = url.substr(start, end - start);
  const size_t at = authority.rfind('@');
  if (at != std::string::npos)
    authority = authority.substr(at + 1);
  if (authority.empty())
    return std::string();
  std::string host = authority;
  std::string port;
  // A colon inside brackets belongs to an IPv6 host: "[::1]" has no port, while "[::1]:8080"
  // splits at its last colon.
  const size_t port_colon = authority.rfind(':');
  if (port_colon != std::string::npos &&
      authority.find(']', port_colon) == std::string::npos) {
    host = authority.substr(0, port_colon);
    port = authority.substr(port_colon + 1);
  }
  std::string token = scheme + "://" + Lower(host);
  if (!port.empty() && port != DefaultPort(scheme))
    token += ":" + port;
  return token;
}

}  // namespace internal
}  // namespace cefsim
