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

struct Origin {
  bool opaque = true;
  std::string scheme;
  std::string host;
  std::string port;  // Empty for the scheme's default.
};

Origin OriginOf(const std::string& url, FileAccess file_access) {
  Origin origin;
  const std::string scheme = SchemeOf(url);
  if (scheme.empty())
    return origin;
  size_t begin;
  size_t end;
  const bool has_authority = FindAuthority(url, &begin, &end);
  std::string authority =
      has_authority ? url.substr(begin, end - begin) : std::string();
  const size_t at = authority.rfind('@');
  if (at != std::string::npos)
    authority = authority.substr(at + 1);
  if (scheme == "file") {
    // SecurityOrigin::SerializesAsNull: a local origin whose access to
    // other local origins is blocked.
    if (file_access == FileAccess::kBlocked)
      return origin;
    origin.opaque = false;
    origin.scheme = scheme;
    origin.host = AsciiLower(authority);
    return origin;
  }
  if (authority.empty())
    return origin;
  std::string host = authority;
  std::string port;
  const size_t port_colon = authority.rfind(':');
  if (port_colon != std::string::npos &&
      authority.find(']', port_colon) == std::string::npos) {
    host = authority.substr(0, port_colon);
    port = authority.substr(port_colon + 1);
  }
  origin.opaque = false;
  origin.scheme = scheme;
  origin.host = AsciiLower(host);
  if (port != DefaultPort(scheme))
    origin.port = port;
  return origin;
}

}  // namespace

// SecurityOrigin::BuildRawString; Blink appends the agent cluster's id,
// which is one for the frames of a page here.
std::string SecurityTokenForUrl(const std::string& url,
                                FileAccess file_access) {
  const Origin origin = OriginOf(url, file_access);
  if (origin.opaque)
    return std::string();
  std::string token = origin.scheme + "://" + origin.host;
  if (!origin.port.empty())
    token += ":" + origin.port;
  return token;
}

std::string SerializedOriginForUrl(const std::string& url,
                                   FileAccess file_access) {
  const Origin origin = OriginOf(url, file_access);
  if (origin.opaque)
    return "null";
  if (origin.scheme == "file")
    return "file://";
  return SecurityTokenForUrl(url, file_access);
}

}  // namespace internal
}  // namespace cefsim
