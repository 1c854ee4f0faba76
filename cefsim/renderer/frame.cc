// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "cefsim/common/process_message_impl.h"
#include "cefsim/renderer/browser.h"
#include "cefsim/renderer/message_sink.h"
#include "cefsim/renderer/render_process.h"
#include "cefsim/renderer/script_engine.h"
#include "cefsim/renderer/script_forbidden_scope.h"
#include "include/cef_task.h"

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
             const CefString& unique_name,
             const CefString& assigned_name,
             Frame* parent,
             bool remote,
             const WebPreferences& web_preferences)
    : TreeFrame(browser, identifier, unique_name, parent, !remote),
      web_preferences_(web_preferences),
      assigned_name_(assigned_name) {}

Frame::~Frame() = default;

CefString Frame::GetName() {
  return assigned_name_.empty() ? TreeFrame::GetName() : assigned_name_;
}

void Frame::LoadURL(const CefString& url) {
  requested_urls_.push_back(url);
}

// Off the render thread CEF ignores the call (ExecuteOnLocalFrame's
// CEF_REQUIRE_RT_RETURN_VOID). CEF's SendJavaScript hands Blink a
// WebScriptSource without a start position, so |start_line| is dropped and
// line numbers count from 1.
void Frame::ExecuteJavaScript(const CefString& code,
                              const CefString& script_url,
                              int /*start_line*/) {
  if (!CefCurrentlyOn(TID_RENDERER))
    return;
  if (IsValid() && !context_created_) {
    queued_scripts_.push_back({code, script_url});
    last_script_result_ = ScriptResult();
    last_script_result_.exception = "queued until the frame has a context";
    // With a document the context is made now, and the queue runs.
    if (has_document_)
      GetV8Context();
    return;
  }
  last_script_result_ = RunScript(code, script_url, false);
}

CefRefPtr<CefV8Context> Frame::GetV8Context() {
  if (!IsValid() || !has_document_ || !process_)
    return nullptr;
  // No new context while one is being released: the document is going.
  if (!context() && !internal::IsScriptForbidden())
    process_->MakeMainWorldContext(this);
  return context();
}

ScriptResult Frame::EvaluateScript(const CefString& code,
                                   const CefString& script_url,
                                   int /*start_line*/) {
  last_script_result_ = RunScript(code, script_url, true);
  return last_script_result_;
}

ScriptResult Frame::RunScript(const CefString& code,
                              const CefString& script_url,
                              bool want_value) {
  CefRefPtr<CefV8Context> context = GetV8Context();
  if (!IsValid() || !context) {
    ScriptResult result;
    result.exception = "no script context";
    return result;
  }
  return internal::RunScript(context, code, script_url, /*start_line=*/1,
                             want_value);
}

// As in CEF, the message gives up its arguments whether or not they can go
// anywhere (it is invalid after), and a frame that is gone sends nothing.
// What is recorded and handed on is what the browser process gets. Off the
// render thread CEF returns before it touches the message (a NOTREACHED,
// which release builds pass).
void Frame::SendProcessMessage(CefProcessId target_process,
                               CefRefPtr<CefProcessMessage> message) {
  if (!CefCurrentlyOn(TID_RENDERER))
    return;
  CefRefPtr<CefProcessMessage> received = internal::TakeForSending(message);
  if (!received || !IsValid())
    return;
  if (Sink())
    Sink()(this, target_process, received);
}

}  // namespace cefsim
