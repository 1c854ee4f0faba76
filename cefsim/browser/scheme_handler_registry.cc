/*
 * Keeps one process-wide map from scheme and domain to handler factory, which the two CEF entry
 * points at the end fill and empty and FindSchemeHandlerFactory reads. Registration and lookup
 * both use an empty domain for schemes without hosts, so that they build the same key. Each access
 * to the map holds the one mutex, so calls from different threads do not race.
 */
#include "cefsim/browser/scheme_handler_registry.h"

#include <map>
#include <mutex>
#include <utility>

#include "cefsim/browser/browser_process.h"
#include "cefsim/browser/page_url.h"
#include "cefsim/common/ascii_lower.h"
#include "cefsim/common/url_parse.h"

namespace cefsim {
namespace browser {
namespace {

using Key = std::pair<std::string, std::string>;  // Scheme, domain.

std::mutex& RegistryMutex() {
  static std::mutex mutex;
  return mutex;
}

std::map<Key, CefRefPtr<CefSchemeHandlerFactory>>& Registry() {
  // Allocated once and never destroyed, so static destruction at process exit releases no factory;
  // ClearSchemeHandlerFactories drops the references instead.
  static auto* registry = new std::map<Key, CefRefPtr<CefSchemeHandlerFactory>>;
  return *registry;
}

// Chromium's standard schemes that the stand-in knows; only they have hosts
// to match (url/url_util.cc, kStandardURLSchemes).
bool IsStandardScheme(const std::string& scheme) {
  return scheme == "http" || scheme == "https" || scheme == "file" ||
         scheme == "ws" || scheme == "wss" || scheme == "ftp";
}

}  // namespace

CefRefPtr<CefSchemeHandlerFactory> FindSchemeHandlerFactory(
    const std::string& url) {
  const std::string scheme = internal::SchemeOf(url);
  const std::string host = IsStandardScheme(scheme) ? HostOf(url) : "";
  std::lock_guard<std::mutex> lock(RegistryMutex());
  auto& registry = Registry();
  // For host a.test under http, the key (http, a.test) is tried first, then (http, empty), the
  // entry that serves any host.
  if (!host.empty()) {
    auto it = registry.find({scheme, host});
    if (it != registry.end())
      return it->second;
  }
  auto it = registry.find({scheme, std::string()});
  return it == registry.end() ? nullptr : it->second;
}

void ClearSchemeHandlerFactories() {
  std::lock_guard<std::mutex> lock(RegistryMutex());
  Registry().clear();
}

}  // namespace browser
}  // namespace cefsim

bool CefRegisterSchemeHandlerFactory(
    const CefString& scheme_name,
    const CefString& domain_name,
    CefRefPtr<CefSchemeHandlerFactory> factory) {
  using namespace cefsim;
  if (!browser::BrowserProcess::Get())
    return false;
  const std::string scheme = internal::AsciiLower(scheme_name.ToString());
  if (scheme.empty())
    return false;
  // CEF lowercases Unicode hosts too; the stand-in's hosts are ASCII.
  const std::string domain = browser::IsStandardScheme(scheme)
                                 ? internal::AsciiLower(domain_name.ToString())
                                 : std::string();
  std::lock_guard<std::mutex> lock(browser::RegistryMutex());
  // A null factory removes just this scheme and domain; erasing a key that is absent still returns
  // true.
  if (factory)
    browser::Registry()[{scheme, domain}] = factory;
  else
    browser::Registry().erase({scheme, domain});
  return true;
}

bool CefClearSchemeHandlerFactories() {
  if (!cefsim::browser::BrowserProcess::Get())
    return false;
  cefsim::browser::ClearSchemeHandlerFactories();
  return true;
}
