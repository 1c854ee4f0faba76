// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The window's names for the frames around it, as Blink's LocalDOMWindow
// gives them: window and self, and frames, are the window itself; length
// counts its child frames and window[i] (so frames[i]) is the i-th child's
// window, window[name] the child of that name; parent and top are the
// parent's and the main frame's windows, the window itself for a main
// frame, null once the frame is detached; closed and opener. A window of
// another origin answers only what a cross-origin window gives (HTML's
// CrossOriginProperties: window, self, frames, parent, top, length, closed,
// opener, indexed and named children, and undefined for then and the
// @@toStringTag, @@hasInstance, @@isConcatSpreadable symbols) and throws a
// SecurityError DOMException for the rest, with the message of Blink's
// DOMWindow::SanitizedCrossDomainAccessErrorMessage. In this process that is
// V8's failed-access-check interceptor, as Blink's V8Window installs its
// CrossOriginNamedGetter and CrossOriginIndexedGetter; a frame in another
// render process (a cross-site sub-frame, or the main frame of one) is a
// RemoteDOMWindow here: a proxy of its own with the same members. Their
// postMessage, location, close, focus and blur are not modelled and throw
// too.
#include <string>
#include <vector>

#include "cefsim/common/utf.h"
#include "cefsim/engine/engine.h"
#include "cefsim/engine/page_dom_exception.h"
#include "cefsim/engine/page_globals.h"
#include "cefsim/engine/v8_context_impl.h"
#include "cefsim/engine/v8_strings.h"
#include "cefsim/renderer/browser.h"
#include "cefsim/renderer/security_origin.h"

namespace cefsim {
namespace internal {
namespace {

// The stand-in browser of a frame that is attached to one.
Browser* BrowserOf(Frame* frame) {
  CefRefPtr<CefBrowser> browser = frame ? frame->GetBrowser() : nullptr;
  return static_cast<Browser*>(browser.get());
}

// The children of |frame|, a frame of |browser|, in document order, remote
// ones included; a remote frame has no browser of its own to ask.
std::vector<CefRefPtr<Frame>> ChildrenOf(Browser* browser, Frame* frame) {
  std::vector<CefRefPtr<Frame>> children;
  if (!browser)
    return children;
  for (const CefRefPtr<Frame>& candidate : browser->frames()) {
    if (candidate->tree_parent() == frame)
      children.push_back(candidate);
  }
  return children;
}

v8::Local<v8::Value> RemoteWindow(v8::Local<v8::Context> context, Frame* frame);

// The global of a local frame's current document, null without one; for a
// frame in another process, the accessing window's proxy of it.
v8::Local<v8::Value> WindowOf(v8::Isolate* isolate, Frame* frame) {
  if (frame && frame->is_remote() && frame->tree_browser())
    return RemoteWindow(isolate->GetCurrentContext(), frame);
  V8ContextImpl* context =
      frame ? AsContextImpl(frame->GetV8Context()) : nullptr;
  if (!context || !context->IsValid())
    return v8::Null(isolate);
  return context->Get()->Global();
}

// The child of |frame|, a frame of |browser|, whose browsing context name is
// |name| (Blink's FrameTree::ScopedChild): the first in document order; ""
// names none.
Frame* ChildNamed(v8::Isolate* isolate,
                  Browser* browser,
                  Frame* frame,
                  v8::Local<v8::Name> name) {
  if (!browser || !frame || !name->IsString())
    return nullptr;
  const CefString key = FromV8String(isolate, name.As<v8::String>());
  if (key.empty())
    return nullptr;
  for (const CefRefPtr<Frame>& child : ChildrenOf(browser, frame)) {
    if (child->assigned_name() == key)
      return child.get();
  }
  return nullptr;
}

ContextRecord* RecordOfHolder(v8::Local<v8::Object> holder) {
  v8::Local<v8::Context> context;
  if (!holder->GetCreationContext().ToLocal(&context))
    return nullptr;
  ContextRecord* record = Engine::RecordOf(context);
  return record && record->frame ? record : nullptr;
}

void ThrowSecurityError(v8::Isolate* isolate, ContextRecord* accessing) {
  std::string origin = "null";
  if (accessing && accessing->frame) {
    origin = SerializedOriginForUrl(ToUtf8(accessing->frame->GetURL()),
                                    FileAccessOf(accessing->frame));
  }
  ThrowDOMException(isolate, "SecurityError",
                    "Blocked a frame with origin \"" + origin +
                        "\" from accessing a cross-origin frame.");
}

// The members a cross-origin window lets through (window.idl's
// [CrossOrigin] attributes that are modelled, and HTML's
// CrossOriginPropertyFallback).
enum class CrossOriginMember {
  kNone,  // Throws a SecurityError.
  kSelf,  // window, self, frames.
  kParent,
  kTop,
  kLength,
  kClosed,
  kOpener,
  kUndefined,  // then and the three well-known symbols.
};

CrossOriginMember CrossOriginMemberNamed(v8::Isolate* isolate,
                                         v8::Local<v8::Name> name) {
  if (name->IsSymbol()) {
    v8::Local<v8::Symbol> symbol = name.As<v8::Symbol>();
    return symbol == v8::Symbol::GetToStringTag(isolate) ||
                   symbol == v8::Symbol::GetHasInstance(isolate) ||
                   symbol == v8::Symbol::GetIsConcatSpreadable(isolate)
               ? CrossOriginMember::kUndefined
               : CrossOriginMember::kNone;
  }
  const std::string key = ToUtf8(FromV8String(isolate, name.As<v8::String>()));
  static const struct {
    const char* name;
    CrossOriginMember member;
  } kMembers[] = {
      {"window", CrossOriginMember::kSelf},
      {"self", CrossOriginMember::kSelf},
      {"frames", CrossOriginMember::kSelf},
      {"parent", CrossOriginMember::kParent},
      {"top", CrossOriginMember::kTop},
      {"length", CrossOriginMember::kLength},
      {"closed", CrossOriginMember::kClosed},
      {"opener", CrossOriginMember::kOpener},
      {"then", CrossOriginMember::kUndefined},
  };
  for (const auto& entry : kMembers) {
    if (key == entry.name)
      return entry.member;
  }
  return CrossOriginMember::kNone;
}

// --- The proxy of a frame in another process (Blink's RemoteDOMWindow).

int64 RemoteFrameIdOf(v8::Local<v8::Object> holder) {
  v8::Local<v8::Value> id = holder->GetInternalField(0);
  return id->IsNumber() ? static_cast<int64>(id.As<v8::Number>()->Value()) : 0;
}

// The frame a proxy stands for, while it is in |browser|.
Frame* RemoteFrameOf(v8::Local<v8::Object> holder, Browser* browser) {
  if (!browser)
    return nullptr;
  const int64 id = RemoteFrameIdOf(holder);
  for (const CefRefPtr<Frame>& frame : browser->frames()) {
    if (frame->GetIdentifier() == id)
      return frame.get();
  }
  return nullptr;
}

// Its creation context is the accessing window's, whose browser has the
// frame.
void RemoteNamedGet(v8::Local<v8::Name> name,
                    const v8::PropertyCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  ContextRecord* record = RecordOfHolder(info.Holder());
  Browser* browser = record ? BrowserOf(record->frame) : nullptr;
  Frame* frame = RemoteFrameOf(info.Holder(), browser);
  if (!frame) {
    ThrowSecurityError(isolate, record);
    return;
  }
  Frame* parent = static_cast<Frame*>(frame->tree_parent());
  switch (CrossOriginMemberNamed(isolate, name)) {
    case CrossOriginMember::kSelf:
      info.GetReturnValue().Set(info.Holder());
      return;
    case CrossOriginMember::kParent:
      // A main frame is its own parent.
      info.GetReturnValue().Set(parent ? WindowOf(isolate, parent)
                                       : info.Holder().As<v8::Value>());
      return;
    case CrossOriginMember::kTop:
      info.GetReturnValue().Set(
          parent ? WindowOf(isolate, browser->main_frame().get())
                 : info.Holder().As<v8::Value>());
      return;
    case CrossOriginMember::kLength:
      info.GetReturnValue().Set(
          static_cast<uint32_t>(ChildrenOf(browser, frame).size()));
      return;
    case CrossOriginMember::kClosed:
      info.GetReturnValue().Set(false);
      return;
    case CrossOriginMember::kOpener:
      info.GetReturnValue().SetNull();
      return;
    case CrossOriginMember::kUndefined:
      info.GetReturnValue().SetUndefined();
      return;
    case CrossOriginMember::kNone:
      // A child's name is let through too (HTML's
      // CrossOriginGetOwnPropertyHelper).
      if (Frame* child = ChildNamed(isolate, browser, frame, name)) {
        info.GetReturnValue().Set(WindowOf(isolate, child));
        return;
      }
      ThrowSecurityError(isolate, record);
      return;
  }
}

void RemoteIndexedGet(uint32_t index,
                      const v8::PropertyCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  ContextRecord* record = RecordOfHolder(info.Holder());
  Browser* browser = record ? BrowserOf(record->frame) : nullptr;
  if (Frame* frame = RemoteFrameOf(info.Holder(), browser)) {
    std::vector<CefRefPtr<Frame>> children = ChildrenOf(browser, frame);
    if (index < children.size()) {
      info.GetReturnValue().Set(WindowOf(isolate, children[index].get()));
      return;
    }
  }
  ThrowSecurityError(isolate, record);
}

ContextRecord* AccessingRecord(v8::Isolate* isolate) {
  return Engine::RecordOf(isolate->GetCurrentContext());
}

// Setting, deleting and defining on a cross-origin window, in this process
// or another, are refused with the accessing window's origin: location, the
// one member Blink lets a page set across origins, is not modelled.
void CrossOriginNamedSet(v8::Local<v8::Name>,
                         v8::Local<v8::Value>,
                         const v8::PropertyCallbackInfo<v8::Value>& info) {
  ThrowSecurityError(info.GetIsolate(), AccessingRecord(info.GetIsolate()));
}

void CrossOriginIndexedSet(uint32_t,
                           v8::Local<v8::Value>,
                           const v8::PropertyCallbackInfo<v8::Value>& info) {
  ThrowSecurityError(info.GetIsolate(), AccessingRecord(info.GetIsolate()));
}

void CrossOriginNamedDelete(v8::Local<v8::Name>,
                            const v8::PropertyCallbackInfo<v8::Boolean>& info) {
  ThrowSecurityError(info.GetIsolate(), AccessingRecord(info.GetIsolate()));
}

void CrossOriginIndexedDelete(
    uint32_t,
    const v8::PropertyCallbackInfo<v8::Boolean>& info) {
  ThrowSecurityError(info.GetIsolate(), AccessingRecord(info.GetIsolate()));
}

void CrossOriginNamedDefine(v8::Local<v8::Name>,
                            const v8::PropertyDescriptor&,
                            const v8::PropertyCallbackInfo<v8::Value>& info) {
  ThrowSecurityError(info.GetIsolate(), AccessingRecord(info.GetIsolate()));
}

void CrossOriginIndexedDefine(uint32_t,
                              const v8::PropertyDescriptor&,
                              const v8::PropertyCallbackInfo<v8::Value>& info) {
  ThrowSecurityError(info.GetIsolate(), AccessingRecord(info.GetIsolate()));
}

int g_remote_window_key;

v8::Local<v8::ObjectTemplate> RemoteWindowTemplate(v8::Isolate* isolate) {
  return CachedObjectTemplate(isolate, &g_remote_window_key, [isolate] {
    v8::Local<v8::ObjectTemplate> remote = v8::ObjectTemplate::New(isolate);
    // The frame's identifier.
    remote->SetInternalFieldCount(1);
    remote->SetHandler(v8::NamedPropertyHandlerConfiguration(
        RemoteNamedGet, CrossOriginNamedSet, nullptr, CrossOriginNamedDelete,
        nullptr, CrossOriginNamedDefine, nullptr));
    remote->SetHandler(v8::IndexedPropertyHandlerConfiguration(
        RemoteIndexedGet, CrossOriginIndexedSet, nullptr,
        CrossOriginIndexedDelete, nullptr, CrossOriginIndexedDefine, nullptr));
    return remote;
  });
}

// One proxy of each remote frame per accessing window, kept on its global,
// so that parent === top and frames[i] === frames[i].
v8::Local<v8::Value> RemoteWindow(v8::Local<v8::Context> context,
                                  Frame* frame) {
  v8::Isolate* isolate = context->GetIsolate();
  v8::Local<v8::Object> global = context->Global();
  v8::Local<v8::Private> key = v8::Private::ForApi(
      isolate, ToV8String(isolate, "cefsim::remote window " +
                                       std::to_string(frame->GetIdentifier())));
  v8::Local<v8::Value> cached;
  if (global->GetPrivate(context, key).ToLocal(&cached) && cached->IsObject())
    return cached;
  v8::Local<v8::Object> proxy;
  if (!RemoteWindowTemplate(isolate)->NewInstance(context).ToLocal(&proxy))
    return v8::Null(isolate);
  proxy->SetInternalField(
      0, v8::Number::New(isolate, static_cast<double>(frame->GetIdentifier())));
  // A cross-origin window has no prototype to show.
  proxy->SetPrototype(context, v8::Null(isolate)).Check();
  global->SetPrivate(context, key, proxy).Check();
  return proxy;
}

// --- What a window's names give, read in that window's |context|.

Browser* BrowserOfContext(v8::Local<v8::Context> context) {
  ContextRecord* record = Engine::RecordOf(context);
  return record && record->frame ? BrowserOf(record->frame) : nullptr;
}

uint32_t LengthIn(v8::Local<v8::Context> context) {
  Browser* browser = BrowserOfContext(context);
  return browser
             ? static_cast<uint32_t>(
                   ChildrenOf(browser, Engine::RecordOf(context)->frame).size())
             : 0;
}

v8::Local<v8::Value> ParentIn(v8::Local<v8::Context> context) {
  v8::Isolate* isolate = context->GetIsolate();
  Browser* browser = BrowserOfContext(context);
  if (!browser)
    return v8::Null(isolate);
  Frame* frame = Engine::RecordOf(context)->frame;
  if (browser->main_frame().get() == frame)
    return context->Global();
  // A parent in another process gives its proxy.
  return WindowOf(isolate, static_cast<Frame*>(frame->tree_parent()));
}

v8::Local<v8::Value> TopIn(v8::Local<v8::Context> context) {
  v8::Isolate* isolate = context->GetIsolate();
  Browser* browser = BrowserOfContext(context);
  if (!browser)
    return v8::Null(isolate);
  CefRefPtr<Frame> main = browser->main_frame();
  if (main.get() == Engine::RecordOf(context)->frame)
    return context->Global();
  return WindowOf(isolate, main.get());
}

// --- Another origin's window in this process, as V8 asks once its access
// check failed: the accessed window's own answers, read in its context.

bool AccessedContext(v8::Local<v8::Object> holder,
                     v8::Local<v8::Context>* context) {
  return holder->GetCreationContext().ToLocal(context) &&
         Engine::RecordOf(*context) && Engine::RecordOf(*context)->frame;
}

void CrossOriginNamedGet(v8::Local<v8::Name> name,
                         const v8::PropertyCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  const CrossOriginMember member = CrossOriginMemberNamed(isolate, name);
  v8::Local<v8::Context> accessed;
  if (!AccessedContext(info.Holder(), &accessed)) {
    ThrowSecurityError(isolate, AccessingRecord(isolate));
    return;
  }
  if (member == CrossOriginMember::kNone) {
    // A child's name is let through too (HTML's
    // CrossOriginGetOwnPropertyHelper).
    Frame* frame = Engine::RecordOf(accessed)->frame;
    if (Frame* child = ChildNamed(isolate, BrowserOf(frame), frame, name)) {
      info.GetReturnValue().Set(WindowOf(isolate, child));
      return;
    }
    ThrowSecurityError(isolate, AccessingRecord(isolate));
    return;
  }
  v8::Context::Scope scope(accessed);
  switch (member) {
    case CrossOriginMember::kSelf:
      info.GetReturnValue().Set(accessed->Global());
      return;
    case CrossOriginMember::kParent:
      info.GetReturnValue().Set(ParentIn(accessed));
      return;
    case CrossOriginMember::kTop:
      info.GetReturnValue().Set(TopIn(accessed));
      return;
    case CrossOriginMember::kLength:
      info.GetReturnValue().Set(LengthIn(accessed));
      return;
    case CrossOriginMember::kClosed:
      info.GetReturnValue().Set(!BrowserOfContext(accessed));
      return;
    case CrossOriginMember::kOpener:
      info.GetReturnValue().SetNull();
      return;
    case CrossOriginMember::kUndefined:
    case CrossOriginMember::kNone:
      info.GetReturnValue().SetUndefined();
      return;
  }
}

void CrossOriginIndexedGet(uint32_t index,
                           const v8::PropertyCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  v8::Local<v8::Context> accessed;
  if (AccessedContext(info.Holder(), &accessed)) {
    Frame* frame = Engine::RecordOf(accessed)->frame;
    std::vector<CefRefPtr<Frame>> children =
        ChildrenOf(BrowserOf(frame), frame);
    if (index < children.size()) {
      info.GetReturnValue().Set(WindowOf(isolate, children[index].get()));
      return;
    }
  }
  ThrowSecurityError(isolate, AccessingRecord(isolate));
}

// --- The window's own names.

// window[i]: the child frames' windows.
void ChildGet(uint32_t index, const v8::PropertyCallbackInfo<v8::Value>& info) {
  ContextRecord* record = RecordOfHolder(info.Holder());
  if (!record)
    return;
  std::vector<CefRefPtr<Frame>> children =
      ChildrenOf(BrowserOf(record->frame), record->frame);
  if (index < children.size())
    info.GetReturnValue().Set(
        WindowOf(info.GetIsolate(), children[index].get()));
}

void ChildQuery(uint32_t index,
                const v8::PropertyCallbackInfo<v8::Integer>& info) {
  ContextRecord* record = RecordOfHolder(info.Holder());
  if (record &&
      index < ChildrenOf(BrowserOf(record->frame), record->frame).size())
    info.GetReturnValue().Set(v8::ReadOnly | v8::DontDelete);
}

void ChildEnumerate(const v8::PropertyCallbackInfo<v8::Array>& info) {
  ContextRecord* record = RecordOfHolder(info.Holder());
  const size_t count =
      record ? ChildrenOf(BrowserOf(record->frame), record->frame).size() : 0;
  v8::Local<v8::Context> context = info.GetIsolate()->GetCurrentContext();
  v8::Local<v8::Array> indices =
      v8::Array::New(info.GetIsolate(), static_cast<int>(count));
  for (uint32_t i = 0; i < count; ++i)
    indices->Set(context, i, v8::Integer::NewFromUnsigned(info.GetIsolate(), i))
        .Check();
  info.GetReturnValue().Set(indices);
}

// window[name]: a child frame by its name, as Blink's WindowProperties
// object gives it (DOMWindow::AnonymousNamedGetter) from the window's
// prototype chain: own properties come first, and the names are not
// enumerable ([LegacyUnenumerableNamedProperties]).
void ChildNamedGet(v8::Local<v8::Name> name,
                   const v8::PropertyCallbackInfo<v8::Value>& info) {
  ContextRecord* record = RecordOfHolder(info.Holder());
  Frame* frame = record ? record->frame : nullptr;
  if (Frame* child =
          ChildNamed(info.GetIsolate(), BrowserOf(frame), frame, name)) {
    info.GetReturnValue().Set(WindowOf(info.GetIsolate(), child));
  }
}

void ChildNamedQuery(v8::Local<v8::Name> name,
                     const v8::PropertyCallbackInfo<v8::Integer>& info) {
  ContextRecord* record = RecordOfHolder(info.Holder());
  Frame* frame = record ? record->frame : nullptr;
  if (ChildNamed(info.GetIsolate(), BrowserOf(frame), frame, name))
    info.GetReturnValue().Set(v8::DontEnum);
}

void GetSelf(const v8::FunctionCallbackInfo<v8::Value>& info) {
  info.GetReturnValue().Set(info.GetIsolate()->GetCurrentContext()->Global());
}

// LocalDOMWindow::closed: the window's frame is gone.
void GetClosed(const v8::FunctionCallbackInfo<v8::Value>& info) {
  info.GetReturnValue().Set(
      !BrowserOfContext(info.GetIsolate()->GetCurrentContext()));
}

// LocalDOMWindow::opener: no window here was opened by another.
void GetOpener(const v8::FunctionCallbackInfo<v8::Value>& info) {
  info.GetReturnValue().SetNull();
}

// V8Window's opener setter: null disowns the opener (there is none), any
// other value takes the name's place.
void SetOpener(const v8::FunctionCallbackInfo<v8::Value>& info) {
  if (info.Length() < 1 || info[0]->IsNull() || !info.This()->IsObject())
    return;
  v8::Maybe<bool> done = info.This().As<v8::Object>()->CreateDataProperty(
      info.GetIsolate()->GetCurrentContext(),
      ToV8String(info.GetIsolate(), "opener"), info[0]);
  static_cast<void>(done);
}

void GetLength(const v8::FunctionCallbackInfo<v8::Value>& info) {
  info.GetReturnValue().Set(LengthIn(info.GetIsolate()->GetCurrentContext()));
}

void GetParent(const v8::FunctionCallbackInfo<v8::Value>& info) {
  info.GetReturnValue().Set(ParentIn(info.GetIsolate()->GetCurrentContext()));
}

void GetTop(const v8::FunctionCallbackInfo<v8::Value>& info) {
  info.GetReturnValue().Set(TopIn(info.GetIsolate()->GetCurrentContext()));
}

// [Replaceable]: a page's assignment puts its own value in place.
void Replace(const v8::FunctionCallbackInfo<v8::Value>& info) {
  v8::Isolate* isolate = info.GetIsolate();
  if (info.Length() < 1 || !info.This()->IsObject())
    return;
  v8::Maybe<bool> done = info.This().As<v8::Object>()->CreateDataProperty(
      isolate->GetCurrentContext(), info.Data().As<v8::String>(), info[0]);
  static_cast<void>(done);
}

v8::Local<v8::Function> NewFunction(v8::Local<v8::Context> context,
                                    v8::FunctionCallback callback,
                                    v8::Local<v8::Value> data,
                                    const std::string& name) {
  v8::Local<v8::Function> function =
      v8::Function::New(context, callback, data, 0,
                        v8::ConstructorBehavior::kThrow)
          .ToLocalChecked();
  function->SetName(ToV8String(context->GetIsolate(), name.c_str()));
  return function;
}

int g_global_key;

}  // namespace

v8::Local<v8::ObjectTemplate> PageGlobalTemplate(
    v8::Isolate* isolate,
    v8::AccessCheckCallback access_check) {
  return CachedObjectTemplate(isolate, &g_global_key, [isolate, access_check] {
    // The instance of an interface, so that Window.prototype carries the
    // tag, as Blink's V8Window template does.
    v8::Local<v8::FunctionTemplate> window = v8::FunctionTemplate::New(isolate);
    window->SetClassName(ToV8String(isolate, "Window"));
    SetToStringTag(isolate, window->PrototypeTemplate(), "Window");
    v8::Local<v8::ObjectTemplate> global = window->InstanceTemplate();
    global->SetHandler(v8::IndexedPropertyHandlerConfiguration(
        ChildGet, nullptr, ChildQuery, nullptr, ChildEnumerate));
    global->SetHandler(v8::NamedPropertyHandlerConfiguration(
        ChildNamedGet, nullptr, ChildNamedQuery, nullptr, nullptr,
        v8::Local<v8::Value>(),
        static_cast<v8::PropertyHandlerFlags>(
            static_cast<int>(v8::PropertyHandlerFlags::kNonMasking) |
            static_cast<int>(
                v8::PropertyHandlerFlags::kOnlyInterceptStrings))));
    global->SetAccessCheckCallbackAndHandler(
        access_check,
        v8::NamedPropertyHandlerConfiguration(
            CrossOriginNamedGet, CrossOriginNamedSet, nullptr,
            CrossOriginNamedDelete, nullptr, CrossOriginNamedDefine, nullptr),
        v8::IndexedPropertyHandlerConfiguration(
            CrossOriginIndexedGet, CrossOriginIndexedSet, nullptr,
            CrossOriginIndexedDelete, nullptr, CrossOriginIndexedDefine,
            nullptr));
    return global;
  });
}

void InstallWindowNames(v8::Local<v8::Context> context) {
  v8::Isolate* isolate = context->GetIsolate();
  v8::Local<v8::Object> global = context->Global();
  // [LegacyUnforgeable]: not configurable, no setter.
  for (const char* name : {"window"}) {
    global->SetAccessorProperty(
        ToV8String(isolate, name),
        NewFunction(context, GetSelf, v8::Local<v8::Value>(),
                    std::string("get ") + name),
        v8::Local<v8::Function>(), v8::DontDelete);
  }
  global->SetAccessorProperty(
      ToV8String(isolate, "top"),
      NewFunction(context, GetTop, v8::Local<v8::Value>(), "get top"),
      v8::Local<v8::Function>(), v8::DontDelete);
  global->SetAccessorProperty(
      ToV8String(isolate, "closed"),
      NewFunction(context, GetClosed, v8::Local<v8::Value>(), "get closed"),
      v8::Local<v8::Function>(), v8::None);
  global->SetAccessorProperty(
      ToV8String(isolate, "opener"),
      NewFunction(context, GetOpener, v8::Local<v8::Value>(), "get opener"),
      NewFunction(context, SetOpener, v8::Local<v8::Value>(), "set opener"),
      v8::None);
  const struct {
    const char* name;
    v8::FunctionCallback get;
  } kReplaceable[] = {
      {"self", GetSelf},
      {"frames", GetSelf},
      {"parent", GetParent},
      {"length", GetLength},
  };
  for (const auto& entry : kReplaceable) {
    v8::Local<v8::String> name = ToV8String(isolate, entry.name);
    global->SetAccessorProperty(
        name,
        NewFunction(context, entry.get, v8::Local<v8::Value>(),
                    std::string("get ") + entry.name),
        NewFunction(context, Replace, name, std::string("set ") + entry.name),
        v8::None);
  }
}

}  // namespace internal
}  // namespace cefsim
