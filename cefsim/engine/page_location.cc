// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// window.location and window.name. Location (core/frame/location.cc) reads
// the document's URL, which the stand-in takes as the frame was loaded
// with it; its parts follow the URL standard's getters that Blink's
// KURL-based ones implement, and |origin| is the origin's serialization
// (SecurityOrigin::ToString: "null" when opaque, "file://" for file URLs
// as Chromium serializes them). Navigating by writing to location is not
// modelled: the properties only read. window.name is the frame's name
// (LocalDOMWindow::name), which a page may set; the stand-in keeps what it
// set for the document, where Blink keeps it on the frame.
#include <algorithm>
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

struct UrlParts {
  std::string protocol;  // "https:"
  std::string host;      // "a.test:8080"
  std::string hostname;  // "a.test"
  std::string port;      // "8080"
  std::string pathname;
  std::string search;  // "?q", or empty
  std::string hash;    // "#f", or empty
  std::string origin;
};

UrlParts Split(const std::string& url) {
  UrlParts parts;
  const std::string scheme = SchemeOf(url);
  // Location's origin is the URL's (DOMURLUtilsReadOnly::origin), not the
  // document's: "file://" whatever the browser allows.
  parts.origin = SerializedOriginForUrl(url, FileAccess::kAllowed);
  if (scheme.empty()) {
    parts.pathname = url;
    return parts;
  }
  parts.protocol = scheme + ":";
  size_t path_begin = scheme.size() + 1;
  size_t begin;
  size_t end;
  if (FindAuthority(url, &begin, &end)) {
    std::string authority = url.substr(begin, end - begin);
    const size_t at = authority.rfind('@');
    if (at != std::string::npos)
      authority = authority.substr(at + 1);
    parts.hostname = authority;
    const size_t colon = authority.rfind(':');
    if (colon != std::string::npos &&
        authority.find(']', colon) == std::string::npos) {
      parts.hostname = authority.substr(0, colon);
      parts.port = authority.substr(colon + 1);
    }
    parts.hostname = AsciiLower(parts.hostname);
    // A default port is no port (url::Origin and KURL drop it).
    if ((scheme == "http" && parts.port == "80") ||
        (scheme == "https" && parts.port == "443")) {
      parts.port.clear();
    }
    parts.host =
        parts.port.empty() ? parts.hostname : parts.hostname + ":" + parts.port;
    path_begin = end;
  }
  const size_t hash = url.find('#', path_begin);
  const size_t query = url.find('?', path_begin);
  const size_t path_end = std::min(query, hash);
  parts.pathname = url.substr(path_begin, path_end == std::string::npos
                                              ? std::string::npos
                                              : path_end - path_begin);
  // A hierarchical URL's empty path reads as "/".
  if (parts.pathname.empty() && !parts.hostname.empty())
    parts.pathname = "/";
  if (query != std::string::npos &&
      (hash == std::string::npos || query < hash)) {
    parts.search = url.substr(
        query, hash == std::string::npos ? std::string::npos : hash - query);
  }
  if (hash != std::string::npos)
    parts.hash = url.substr(hash);
  // "?" and "#" alone read as empty.
  if (parts.search == "?")
    parts.search.clear();
  if (parts.hash == "#")
    parts.hash.clear();
  return parts;
}

std::string Part(const std::string& href, const char* which) {
  const UrlParts parts = Split(href);
  const std::string name = which;
  if (name == "href")
    return href;
  if (name == "origin")
    return parts.origin;
  if (name == "protocol")
    return parts.protocol;
  if (name == "host")
    return parts.host;
  if (name == "hostname")
    return parts.hostname;
  if (name == "port")
    return parts.port;
  if (name == "pathname")
    return parts.pathname;
  if (name == "search")
    return parts.search;
  return parts.hash;
}

const char* const kParts[] = {"href",     "origin",   "protocol",
                              "host",     "hostname", "port",
                              "pathname", "search",   "hash"};

// |data| is an array: the document's URL, then the part's name.
void GetPart(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  v8::Local<v8::Array> data = info.Data().As<v8::Array>();
  v8::Local<v8::Value> href = data->Get(context, 0).ToLocalChecked();
  v8::Local<v8::Value> which = data->Get(context, 1).ToLocalChecked();
  const std::string url = ToUtf8(FromV8String(isolate, href.As<v8::String>()));
  const std::string name =
      ToUtf8(FromV8String(isolate, which.As<v8::String>()));
  const std::string value = Part(url, name.c_str());
  info.GetReturnValue().Set(
      v8::String::NewFromUtf8(isolate, value.c_str()).ToLocalChecked());
}

void ReturnData(const v8::FunctionCallbackInfo<v8::Value>& info) {
  info.GetReturnValue().Set(info.Data());
}

// The frame whose current document |context| is; null for a document that
// is gone (LocalDOMWindow::IsCurrentlyDisplayedInFrame).
Frame* DisplayingFrame(v8::Local<v8::Context> context) {
  ContextRecord* record = Engine::RecordOf(context);
  return record && record->frame && record->frame->GetBrowser() ? record->frame
                                                                : nullptr;
}

// LocalDOMWindow::name and setName: the frame's browsing context name, so
// that it outlives the document.
void GetName(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  Frame* frame = DisplayingFrame(isolate->GetCurrentContext());
  info.GetReturnValue().Set(
      ToV8String(isolate, frame ? frame->assigned_name() : CefString()));
}

void SetName(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  v8::Local<v8::Context> context = isolate->GetCurrentContext();
  v8::Local<v8::String> name;
  if (info.Length() < 1 || !info[0]->ToString(context).ToLocal(&name))
    return;
  if (Frame* frame = DisplayingFrame(context))
    frame->set_assigned_name(FromV8String(isolate, name));
}

v8::Local<v8::Function> NewFunction(v8::Local<v8::Context> context,
                                    v8::FunctionCallback callback,
                                    v8::Local<v8::Value> data,
                                    const char* name) {
  v8::Local<v8::Function> function =
      v8::Function::New(context, callback, data, 0,
                        v8::ConstructorBehavior::kThrow)
          .ToLocalChecked();
  function->SetName(ToV8String(context->GetIsolate(), name));
  return function;
}

int g_location_key;

// Location.prototype, for its Symbol.toStringTag.
v8::Local<v8::FunctionTemplate> LocationTemplate(v8::Isolate* isolate) {
  return CachedFunctionTemplate(isolate, &g_location_key, [isolate] {
    v8::Local<v8::FunctionTemplate> location =
        v8::FunctionTemplate::New(isolate);
    location->SetClassName(ToV8String(isolate, "Location"));
    SetToStringTag(isolate, location->PrototypeTemplate(), "Location");
    return location;
  });
}

}  // namespace

void InstallLocation(v8::Local<v8::Context> context) {
  v8::Isolate* isolate = context->GetIsolate();
  ContextRecord* record = Engine::RecordOf(context);
  const CefString url =
      record && record->frame ? record->frame->GetURL() : CefString();
  v8::Local<v8::String> href = ToV8String(isolate, url);
  v8::Local<v8::Object> location;
  if (!LocationTemplate(isolate)
           ->InstanceTemplate()
           ->NewInstance(context)
           .ToLocal(&location)) {
    return;
  }
  // Location's members are [LegacyUnforgeable]: own, not configurable.
  const auto kUnforgeable = v8::DontDelete;
  for (const char* part : kParts) {
    v8::Local<v8::Array> data = v8::Array::New(isolate, 2);
    data->Set(context, 0, href).Check();
    data->Set(context, 1, ToV8String(isolate, part)).Check();
    location->SetAccessorProperty(
        ToV8String(isolate, part),
        NewFunction(context, GetPart, data,
                    (std::string("get ") + part).c_str()),
        v8::Local<v8::Function>(), kUnforgeable);
  }
  v8::Local<v8::Array> href_data = v8::Array::New(isolate, 2);
  href_data->Set(context, 0, href).Check();
  href_data->Set(context, 1, ToV8String(isolate, "href")).Check();
  location
      ->DefineOwnProperty(
          context, ToV8String(isolate, "toString"),
          NewFunction(context, GetPart, href_data, "toString"),
          static_cast<v8::PropertyAttribute>(v8::DontDelete | v8::ReadOnly))
      .Check();
  v8::Local<v8::Object> global = context->Global();
  global->SetAccessorProperty(
      ToV8String(isolate, "location"),
      NewFunction(context, ReturnData, location, "get location"),
      v8::Local<v8::Function>(), kUnforgeable);

  global->SetAccessorProperty(
      ToV8String(isolate, "name"),
      NewFunction(context, GetName, v8::Local<v8::Value>(), "get name"),
      NewFunction(context, SetName, v8::Local<v8::Value>(), "set name"),
      v8::None);
}

}  // namespace internal
}  // namespace cefsim
