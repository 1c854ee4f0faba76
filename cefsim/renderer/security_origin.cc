#include "cefsim/renderer/security_origin.h"

#include "cefsim/common/ascii_lower.h"
#include "cefsim/common/url_parse.h"

namespace cefsim {
namespace internal {
namespace {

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
  const std::string scheme = SchemeOf(url);
  if (scheme.empty())
    return std::string();
  if (scheme == "file")
    return "file://";
  size_t begin;
  size_t end;
  if (!FindAuthority(url, &begin, &end))
    return std::string();
  std::string authority = url.substr(begin, end - begin);
  const size_t at = authority.rfind('@');
  if (at != std::string::npos)
    authority = authority.substr(at + 1);
  if (authority.empty())
    return std::string();
  std::string host = authority;
  std::string port;
  const size_t port_colon = authority.rfind(':');
  if (port_colon != std::string::npos &&
      authority.find(']', port_colon) == std::string::npos) {
    host = authority.substr(0, port_colon);
    port = authority.substr(port_colon + 1);
  }
  std::string token = scheme + "://" + AsciiLower(host);
  if (!port.empty() && port != DefaultPort(scheme))
    token += ":" + port;
  return token;
}

}  // namespace internal
}  // namespace cefsim
