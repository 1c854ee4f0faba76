// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// self.origin and isSecureContext (WindowOrWorkerGlobalScope). origin is
// the document's origin as LocalDOMWindow serializes it
// (SecurityOrigin::ToString), a [Replaceable] attribute: a page may assign
// to it, which puts a plain value in its place. isSecureContext follows
// Blink's SecureContextMode for a new document: its origin and every
// ancestor's are potentially trustworthy
// (network::IsOriginPotentiallyTrustworthy). An ancestor in another render
// process is not seen here, so only the ancestors of this one count.
#include <string>

#include "cefsim/common/ascii_lower.h"
#include "cefsim/common/url_parse.h"
#include "cefsim/common/utf.h"
#include "cefsim/engine/engine.h"
#include "cefsim/engine/page_globals.h"
#include "cefsim/engine/v8_strings.h"
#include "cefsim/renderer/browser.h"
#include "cefsim/renderer/security_origin.h"

namespace cefsim {
namespace internal {
namespace {

bool IsLoopbackHost(const std::string& host) {
  if (host == "localhost" || host == "[::1]")
    return true;
  const std::string suffix = ".localhost";
  if (host.size() > suffix.size() &&
      host.compare(host.size() - suffix.size(), suffix.size(), suffix) == 0) {
    return true;
  }
  // 127.0.0.0/8, written as a dotted quad.
  if (host.compare(0, 4, "127.") != 0)
    return false;
  int dots = 0;
  for (char c : host) {
    if (c == '.')
      ++dots;
    else if (c < '0' || c > '9')
      return false;
  }
  return dots == 3;
}

// network::IsUrlPotentiallyTrustworthy for the URLs a frame here can have.
bool IsPotentiallyTrustworthy(const std::string& url) {
  const std::string scheme = AsciiLower(SchemeOf(url));
  if (scheme == "https" || scheme == "wss")
    return true;
  // A file: origin stays trustworthy when blocked from other local ones,
  // though it then serializes as "null".
  if (scheme == "file")
    return true;
  if (scheme != "http" && scheme != "ws")
    return false;  // Opaque origins (data:, about:) are not.
  size_t begin;
  size_t end;
  if (!FindAuthority(url, &begin, &end))
    return false;
  std::string host = url.substr(begin, end - begin);
  const size_t at = host.rfind('@');
  if (at != std::string::npos)
    host = host.substr(at + 1);
  const size_t colon = host.rfind(':');
  if (colon != std::string::npos && host.find(']', colon) == std::string::npos)
    host = host.substr(0, colon);
  return IsLoopbackHost(AsciiLower(host));
}

bool IsSecureContextFrame(Frame* frame) {
  for (CefRefPtr<CefFrame> it = frame; it; it = it->GetParent()) {
    // The stand-in may load a sub-frame's document before its parent's,
    // where Blink always has the parent's committed: an ancestor without a
    // document yet is left out.
    const std::string url = ToUtf8(it->GetURL());
    if (it.get() != frame && url.empty())
      continue;
    if (!IsPotentiallyTrustworthy(url))
      return false;
  }
  return true;
}

}  // namespace

bool IsSecureContext(v8::Local<v8::Context> context) {
  ContextRecord* record = Engine::RecordOf(context);
  return record && record->frame && IsSecureContextFrame(record->frame);
}

void InstallOrigin(v8::Local<v8::Context> context) {
  v8::Isolate* isolate = context->GetIsolate();
  ContextRecord* record = Engine::RecordOf(context);
  Frame* frame = record ? record->frame : nullptr;
  const std::string origin =
      frame
          ? SerializedOriginForUrl(ToUtf8(frame->GetURL()), FileAccessOf(frame))
          : std::string("null");
  const bool secure = IsSecureContext(context);
  // Attributes of a [Global] interface are the window's own accessors.
  DefineReplaceableAttribute(context, "origin",
                             ToV8String(isolate, origin.c_str()));
  DefineReadonlyAttribute(context, "isSecureContext",
                          v8::Boolean::New(isolate, secure));
}

}  // namespace internal
}  // namespace cefsim
