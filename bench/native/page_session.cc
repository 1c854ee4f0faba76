// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "bench/native/page_session.h"

#include <cstdio>

#include "bench/native/json_peer.h"

namespace bench {

// Runs one page in an in-process renderer and keeps its script context entered from construction
// to destruction. The constructor opens the browser and enters the context before it evaluates any
// script. EventArguments turns a payload into call arguments through JSON.parse or the payload's
// own script. Sent messages collect in the renderer until TakeSentMessages empties it.
PageSession::PageSession()
    : renderer_(std::make_unique<cefsim::InProcessRenderer>(new bramble_app())),
      browser_(renderer_->OpenBrowser("file:///bench.html")) {
  context_ = browser_->main_frame()->GetV8Context();
  context_->Enter();
  json_parse_ = Eval("JSON.parse");
  trigger_event_ = Eval("client.TriggerEvent");
  CefRefPtr<CefV8Value> send = CefV8Value::CreateFunction(
      "send", new JsonSendHandler(browser_->main_frame()));
  // The outer function runs once here; the closure it returns, with send bound, is what gets kept.
  json_sender_ = Eval(kJsonSenderScript)->ExecuteFunction(nullptr, {send});
}

PageSession::~PageSession() {
  // Script values are released while the context is still entered, and the renderer goes last
  // because the steps before it still use it.
  json_sender_ = nullptr;
  trigger_event_ = nullptr;
  json_parse_ = nullptr;
  TakeSentMessages();
  context_->Exit();
  context_ = nullptr;
  browser_ = nullptr;
  renderer_.reset();
}

CefRefPtr<CefV8Value> PageSession::Eval(const std::string& code) {
  CefRefPtr<CefV8Value> value;
  CefRefPtr<CefV8Exception> exception;
  if (!context_->Eval(code, CefString(), 1, value, exception)) {
    std::fprintf(stderr, "script failed: %s\n",
                 exception ? exception->GetMessage().ToString().c_str() : "?");
    return nullptr;
  }
  return value;
}

CefV8ValueList PageSession::EventArguments(const PayloadCase& payload) {
  CefRefPtr<CefV8Value> array;
  if (payload.script.empty()) {
    array = json_parse_->ExecuteFunction(
        nullptr, {CefV8Value::CreateString(ArgumentsJson(payload))});
  } else {
    // The script yields the array of arguments, so a single array argument a comes as [a].
    array = Eval(payload.script);
  }
  CefV8ValueList arguments = {CefV8Value::CreateString("e")};
  // If the script threw, array is null and only the event name is returned.
  const int count = array ? array->GetArrayLength() : 0;
  for (int i = 0; i < count; ++i)
    arguments.push_back(array->GetValue(i));
  return arguments;
}

CefRefPtr<CefFrame> PageSession::main_frame() const {
  return browser_->main_frame();
}

size_t PageSession::TakeSentMessages() {
  return renderer_->sent().Take().size();
}

// The message stays in the queue, so this must be called before TakeSentMessages empties it.
CefRefPtr<CefProcessMessage> PageSession::LastSentMessage() const {
  const auto& sent = renderer_->sent().messages();
  return sent.empty() ? nullptr : sent.back().message;
}

}  // namespace bench
