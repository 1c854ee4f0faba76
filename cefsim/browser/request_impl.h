// CefRequest and CefResponse in the stand-in's browser process: plain
// values behind a lock, since handlers may touch them from any thread.
#ifndef CEFSIM_BROWSER_REQUEST_IMPL_H_
#define CEFSIM_BROWSER_REQUEST_IMPL_H_

#include <mutex>

#include "include/cef_request.h"
#include "include/cef_response.h"

namespace cefsim {
namespace browser {

// Header names compare without regard to case, as in CEF.
using HeaderMap = std::multimap<CefString, CefString>;

// A request the loader fills in, then freezes before a client sees it; one from CefRequest::Create
// stays writable.
class RequestImpl : public CefRequest {
 public:
  RequestImpl();

  // Only the browser process's loader sets these.
  void SetResourceType(cef_resource_type_t type);
  // Job::Start calls this, with the resource type, through its RequestImpl pointer before it hands
  // the request to the factory.
  void SetReferrer(const CefString& url);
  void SetReadOnly();

  // CefRequest:
  bool IsReadOnly() override;
  CefString GetURL() override;
  void SetURL(const CefString& url) override;
  CefString GetMethod() override;
  void SetMethod(const CefString& method) override;
  CefString GetReferrerURL() override;
  void GetHeaderMap(HeaderMap& headerMap) override;
  void SetHeaderMap(const HeaderMap& headerMap) override;
  CefString GetHeaderByName(const CefString& name) override;
  // An empty name is ignored, as is any call on a read-only request.
  void SetHeaderByName(const CefString& name,
                       const CefString& value,
                       bool overwrite) override;
  int GetFlags() override;
  void SetFlags(int flags) override;
  CefString GetFirstPartyForCookies() override;
  void SetFirstPartyForCookies(const CefString& url) override;
  ResourceType GetResourceType() override;
  uint64 GetIdentifier() override;

 private:
  // Guards the fields below except identifier_. It is not recursive, so no method may call another
  // locking method of the same object while holding it.
  std::mutex mutex_;
  bool read_only_ = false;
  CefString url_;
  CefString method_;
  CefString referrer_;
  CefString first_party_;
  // May hold several entries for one name, or names that differ only in case; lookups take the
  // first match.
  HeaderMap headers_;
  int flags_ = 0;
  cef_resource_type_t type_ = RT_SUB_RESOURCE;
  // Const, which is what lets GetIdentifier read it without the lock.
  const uint64 identifier_;

  IMPLEMENT_REFCOUNTING(RequestImpl);
};

// Starts empty; a resource handler fills it in GetResponseHeaders and the loader reads it back
// right after.
class ResponseImpl : public CefResponse {
 public:
  ResponseImpl() = default;

  // CefResponse:
  bool IsReadOnly() override { return false; }
  cef_errorcode_t GetError() override;
  void SetError(cef_errorcode_t error) override;
  int GetStatus() override;
  void SetStatus(int status) override;
  CefString GetStatusText() override;
  void SetStatusText(const CefString& statusText) override;
  CefString GetMimeType() override;
  void SetMimeType(const CefString& mimeType) override;
  CefString GetCharset() override;
  void SetCharset(const CefString& charset) override;
  CefString GetHeaderByName(const CefString& name) override;
  void SetHeaderByName(const CefString& name,
                       const CefString& value,
                       bool overwrite) override;
  void GetHeaderMap(HeaderMap& headerMap) override;
  void SetHeaderMap(const HeaderMap& headerMap) override;
  CefString GetURL() override;
  void SetURL(const CefString& url) override;

 private:
  // Same rule as in RequestImpl: not recursive, held for one accessor at a time.
  std::mutex mutex_;
  // ERR_NONE lets the load go on; another value set by the handler becomes the load's error.
  cef_errorcode_t error_ = ERR_NONE;
  int status_ = 0;  // CEF's default too: a handler sets it.
  CefString status_text_;
  CefString mime_type_;
  CefString charset_;
  CefString url_;
  HeaderMap headers_;

  IMPLEMENT_REFCOUNTING(ResponseImpl);
};

}  // namespace browser
}  // namespace cefsim

#endif  // CEFSIM_BROWSER_REQUEST_IMPL_H_
