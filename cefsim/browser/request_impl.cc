/*
 * Holds the state behind CEF's request and response interfaces. Getters copy a field out and
 * setters copy one in under the object's own mutex, so each call is atomic but a sequence of calls
 * is not. A request also carries a read-only flag: once it is set, the setters of the CEF
 * interface silently drop their value, while the loader's own setters still work. Header access by
 * name goes through two helpers that take no lock themselves and rely on the calling method to
 * hold it.
 */
#include "cefsim/browser/request_impl.h"

#include <atomic>

#include "cefsim/common/ascii_lower.h"

namespace cefsim {
namespace browser {
namespace {

using Lock = std::lock_guard<std::mutex>;

// Scans linearly because the map orders its keys with regard to case, so its own find would miss
// "content-type" when "Content-Type" is stored. With several matches the first in map order wins.
// The iterator points into the object's map, so it may be used only while the caller holds the
// lock.
HeaderMap::iterator FindHeader(HeaderMap& headers, const CefString& name) {
  const std::string wanted = internal::AsciiLower(name.ToString());
  for (auto it = headers.begin(); it != headers.end(); ++it) {
    if (internal::AsciiLower(it->first.ToString()) == wanted)
      return it;
  }
  return headers.end();
}

// With "Content-Type" stored, setting "content-type" with overwrite changes the value and keeps
// the stored spelling; without overwrite the new value is dropped. Of duplicates only the first
// match changes. A missing header is added whatever overwrite says.
void SetHeader(HeaderMap& headers,
               const CefString& name,
               const CefString& value,
               bool overwrite) {
  if (name.empty())
    return;
  auto it = FindHeader(headers, name);
  if (it == headers.end()) {
    headers.insert({name, value});
  } else if (overwrite) {
    it->second = value;
  }
}

// Atomic because requests may be created on several threads with no lock in common. fetch_add
// returns the old value, so the first request gets 1 and the next 2.
uint64 NextRequestId() {
  static std::atomic<uint64> next{1};
  return next.fetch_add(1);
}

}  // namespace

RequestImpl::RequestImpl() : method_("GET"), identifier_(NextRequestId()) {}

// Does not look at read_only_, unlike the setters below that override CefRequest.
void RequestImpl::SetResourceType(cef_resource_type_t type) {
  Lock lock(mutex_);
  type_ = type;
}

void RequestImpl::SetReferrer(const CefString& url) {
  Lock lock(mutex_);
  referrer_ = url;
}

// One way: no method clears the flag again.
void RequestImpl::SetReadOnly() {
  Lock lock(mutex_);
  read_only_ = true;
}

bool RequestImpl::IsReadOnly() {
  Lock lock(mutex_);
  return read_only_;
}

CefString RequestImpl::GetURL() {
  Lock lock(mutex_);
  return url_;
}

void RequestImpl::SetURL(const CefString& url) {
  Lock lock(mutex_);
  if (!read_only_)
    url_ = url;
}

CefString RequestImpl::GetMethod() {
  Lock lock(mutex_);
  return method_;
}

void RequestImpl::SetMethod(const CefString& method) {
  Lock lock(mutex_);
  if (!read_only_)
    method_ = method;
}

CefString RequestImpl::GetReferrerURL() {
  Lock lock(mutex_);
  return referrer_;
}

// Replaces whatever the caller's map held. The caller gets a copy, so editing it changes nothing
// here until SetHeaderMap.
void RequestImpl::GetHeaderMap(HeaderMap& headerMap) {
  Lock lock(mutex_);
  headerMap = headers_;
}

void RequestImpl::SetHeaderMap(const HeaderMap& headerMap) {
  Lock lock(mutex_);
  if (!read_only_)
    headers_ = headerMap;
}

// An absent header and one with an empty value both give an empty string.
CefString RequestImpl::GetHeaderByName(const CefString& name) {
  Lock lock(mutex_);
  auto it = FindHeader(headers_, name);
  return it == headers_.end() ? CefString() : it->second;
}

void RequestImpl::SetHeaderByName(const CefString& name,
                                  const CefString& value,
                                  bool overwrite) {
  Lock lock(mutex_);
  if (!read_only_)
    SetHeader(headers_, name, value, overwrite);
}

int RequestImpl::GetFlags() {
  Lock lock(mutex_);
  return flags_;
}

void RequestImpl::SetFlags(int flags) {
  Lock lock(mutex_);
  if (!read_only_)
    flags_ = flags;
}

CefString RequestImpl::GetFirstPartyForCookies() {
  Lock lock(mutex_);
  return first_party_;
}

void RequestImpl::SetFirstPartyForCookies(const CefString& url) {
  Lock lock(mutex_);
  if (!read_only_)
    first_party_ = url;
}

CefRequest::ResourceType RequestImpl::GetResourceType() {
  Lock lock(mutex_);
  return type_;
}

// Needs no lock: the identifier is const and set in the constructor.
uint64 RequestImpl::GetIdentifier() {
  return identifier_;
}

cef_errorcode_t ResponseImpl::GetError() {
  Lock lock(mutex_);
  return error_;
}

void ResponseImpl::SetError(cef_errorcode_t error) {
  Lock lock(mutex_);
  error_ = error;
}

int ResponseImpl::GetStatus() {
  Lock lock(mutex_);
  return status_;
}

void ResponseImpl::SetStatus(int status) {
  Lock lock(mutex_);
  status_ = status;
}

CefString ResponseImpl::GetStatusText() {
  Lock lock(mutex_);
  return status_text_;
}

void ResponseImpl::SetStatusText(const CefString& statusText) {
  Lock lock(mutex_);
  status_text_ = statusText;
}

CefString ResponseImpl::GetMimeType() {
  Lock lock(mutex_);
  return mime_type_;
}

void ResponseImpl::SetMimeType(const CefString& mimeType) {
  Lock lock(mutex_);
  mime_type_ = mimeType;
}

CefString ResponseImpl::GetCharset() {
  Lock lock(mutex_);
  return charset_;
}

void ResponseImpl::SetCharset(const CefString& charset) {
  Lock lock(mutex_);
  charset_ = charset;
}

CefString ResponseImpl::GetHeaderByName(const CefString& name) {
  Lock lock(mutex_);
  auto it = FindHeader(headers_, name);
  return it == headers_.end() ? CefString() : it->second;
}

// Responses have no read-only state, so this and the other setters take effect at any time.
void ResponseImpl::SetHeaderByName(const CefString& name,
                                   const CefString& value,
                                   bool overwrite) {
  Lock lock(mutex_);
  SetHeader(headers_, name, value, overwrite);
}

void ResponseImpl::GetHeaderMap(HeaderMap& headerMap) {
  Lock lock(mutex_);
  headerMap = headers_;
}

void ResponseImpl::SetHeaderMap(const HeaderMap& headerMap) {
  Lock lock(mutex_);
  headers_ = headerMap;
}

CefString ResponseImpl::GetURL() {
  Lock lock(mutex_);
  return url_;
}

void ResponseImpl::SetURL(const CefString& url) {
  Lock lock(mutex_);
  url_ = url;
}

}  // namespace browser
}  // namespace cefsim

// A request made here starts writable, with method GET and an identifier of its own.
CefRefPtr<CefRequest> CefRequest::Create() {
  return new cefsim::browser::RequestImpl();
}

CefRefPtr<CefResponse> CefResponse::Create() {
  return new cefsim::browser::ResponseImpl();
}
