// A document's origin as Blink computes it for its context's security token
// (LocalWindowProxy::UpdateSecurityOrigin with
// SecurityOrigin::ToTokenForFastCheck): contexts with the same token reach
// each other's globals, others do not.
#ifndef CEFSIM_RENDERER_SECURITY_ORIGIN_H_
#define CEFSIM_RENDERER_SECURITY_ORIGIN_H_

#include <string>

namespace cefsim {
namespace internal {

// Whether file: documents keep their origin. Chromium's browser process
// reads --allow-file-access-from-files into the page's WebPreferences
// (WebContentsImpl::ComputeWebPreferences); without it, DocumentLoader::
// CalculateOrigin blocks a file: origin's access to other local origins, and
// it serializes as null.
enum class FileAccess { kBlocked, kAllowed };

// Scheme, host and port, lowercased, a default port left out, for a URL with
// an authority ("https://a.test:8080"); "file://" and the host for a file URL
// ("file://", "file://pages.localhost") when file access is allowed. Empty
// (null: V8's full access check) for an opaque origin (about:, data:, no
// URL) and for a blocked file: origin.
std::string SecurityTokenForUrl(const std::string& url, FileAccess file_access);

// The origin as Blink serializes it in messages (SecurityOrigin::ToString):
// "null" where the token is null, "file://" for every file: origin.
std::string SerializedOriginForUrl(const std::string& url,
                                   FileAccess file_access);

}  // namespace internal
}  // namespace cefsim

#endif  // CEFSIM_RENDERER_SECURITY_ORIGIN_H_
