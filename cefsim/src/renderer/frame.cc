#include "cefsim/src/common/process_message_impl.h"
#include "cefsim/src/renderer/script_engine.h"
#include "cefsim/test/browser.h"
#include "cefsim/test/sent_messages.h"

namespace cefsim {
namespace {

ProcessMessageSink& Sink() {
  static ProcessMessageSink* sink = new ProcessMessageSink();
  return *sink;
}

}  // namespace

void SetProcessMessageSink(ProcessMessageSink sink) {
  Sink() = std::move(sink);
}

Frame* AsStandInFrame(CefRefPtr<CefFrame> frame) {
  return dynamic_cast<Frame*>(frame.get());
}

Frame::Frame(Browser* browser,
             int64 identifier,
             const CefString& name,
             Frame* parent,
             bool remote)
    : browser_(browser),
      identifier_(identifier),
      name_(name),
      parent_(parent),
      remote_(remote) {}

Frame::~Frame() = default;

bool Frame::IsValid() {
  return !remote_ && browser_ && browser_->IsValid();
}

void Frame::LoadURL(const CefString& url) {
  requested_urls_.push_back(url);
}

void Frame::ExecuteJavaScript(const CefString& code,
                              const CefString& script_url,
                              int start_line) {
  if (!IsValid() || !context_) {
    last_script_result_ = ScriptResult();
    last_script_result_.exception = "no script context";
    return;
  }
  last_script_result_ =
      internal::RunScript(context_, code, script_url, start_line);
}

// A detached frame is neither main nor focused, as in CEF.
bool Frame::IsMain() {
  return IsValid() && parent_ == nullptr;
}

bool Frame::IsFocused() {
  return IsMain();
}

CefString Frame::GetName() {
  return name_;
}

int64 Frame::GetIdentifier() {
  return identifier_;
}

CefRefPtr<CefFrame> Frame::GetParent() {
  // CEF gives a parent only when it is a local frame.
  return IsValid() && parent_ && !parent_->remote_ ? parent_ : nullptr;
}

CefString Frame::GetURL() {
  return url_;
}

CefRefPtr<CefBrowser> Frame::GetBrowser() {
  return IsValid() ? browser_ : nullptr;
}

CefRefPtr<CefV8Context> Frame::GetV8Context() {
  return context_;
}

// As in CEF, the message gives up its arguments whether or not they can go
// anywhere (it is invalid after), and a frame that is gone sends nothing.
// What is recorded and handed on is what the browser process gets.
void Frame::SendProcessMessage(CefProcessId target_process,
                               CefRefPtr<CefProcessMessage> message) {
  CefRefPtr<CefProcessMessage> received = internal::TakeForSending(message);
  if (!received || !IsValid())
    return;
  if (Sink())
    Sink()(this, target_process, received);
}

}  // namespace cefsim
