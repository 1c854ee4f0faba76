// The security token a context gets for its document's URL, as Blink sets
// it (LocalWindowProxy::UpdateSecurityOrigin with
// SecurityOrigin::ToTokenForFastCheck): contexts with the same token reach
// each other's globals, others do not.
#ifndef CEFSIM_RENDERER_SECURITY_ORIGIN_H_
#define CEFSIM_RENDERER_SECURITY_ORIGIN_H_

#include <string>

namespace cefsim {
namespace internal {

// Scheme, host and port, lowercased, for a URL with an authority
// ("https://a.test:8080"); "file://" for every file URL (the browser grants
// file pages access to each other under --allow-file-access-from-files,
// which the product appends); empty for an opaque origin (about:, data:,
// no URL), whose context then has a token of its own.
std::string SecurityTokenForUrl(const std::string& url);

}  // namespace internal
}  // namespace cefsim

#endif  // CEFSIM_RENDERER_SECURITY_ORIGIN_H_
