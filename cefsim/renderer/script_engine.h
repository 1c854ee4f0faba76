// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// What the browser, frame and render-process code needs from the script
// engine. Implemented over V8 (engine/), or by a build without one.
#ifndef CEFSIM_RENDERER_SCRIPT_ENGINE_H_
#define CEFSIM_RENDERER_SCRIPT_ENGINE_H_

#include <functional>

#include "cefsim/renderer/browser.h"
#include "cefsim/renderer/script_result.h"
#include "include/cef_v8.h"

namespace cefsim {
namespace internal {

// Told about exceptions that no script caught: first what Blink puts on the
// console (not an error that a listener of the window's error event
// cancelled), then what CEF's message listener hands the render-process
// handler.
class ScriptHost {
 public:
  virtual void OnConsoleError(CefRefPtr<CefV8Context> context,
                              CefRefPtr<CefV8Exception> exception) = 0;
  virtual void OnUncaughtException(CefRefPtr<CefV8Context> context,
                                   CefRefPtr<CefV8Exception> exception,
                                   CefRefPtr<CefV8StackTrace> stack_trace) = 0;

 protected:
  virtual ~ScriptHost() = default;
};

// The engine of one render process: made when the process starts, gone when
// it ends, with every context in it.
void StartScriptEngine();
void StopScriptEngine();

// Frames of the stack trace captured for uncaught exceptions; 0 (the
// default) when the host did not ask for them.
void SetUncaughtExceptionStackSize(int frames);

// A new context for |frame|, reporting to |host|, with the registered
// extensions installed in it; null without an engine. An extension that
// fails ends the process.
// An isolated world's context gets a security token of its own.
CefRefPtr<CefV8Context> CreateScriptContext(Frame* frame,
                                            ScriptHost* host,
                                            bool main_world);

// Calls |will_release| with |context| entered, as Blink's
// LocalWindowProxy::DisposeContext enters it (ScriptState::Scope) before
// the embedder hears of the release; then invalidates |context| and, as soon
// as it is no longer entered, finalizes every script object in it.
void ReleaseScriptContext(CefRefPtr<CefV8Context> context,
                          const std::function<void()>& will_release);

// Fires pagehide, then unload, at |context|'s window, with it entered
// (Document::DispatchUnloadEvents); what the listeners queue runs before it
// returns. Nothing while script is forbidden or without an engine.
void DispatchUnloadEvents(CefRefPtr<CefV8Context> context);

// Runs |code| with |context| entered; an exception goes to the host. While
// script is forbidden nothing runs (V8ScriptRunner::RunCompiledScript). With
// |want_value| the result's text is made (String(result), which may run page
// code); CefFrame::ExecuteJavaScript never asks for it.
ScriptResult RunScript(CefRefPtr<CefV8Context> context,
                       const CefString& code,
                       const CefString& script_url,
                       int start_line,
                       bool want_value);

}  // namespace internal
}  // namespace cefsim

#endif  // CEFSIM_RENDERER_SCRIPT_ENGINE_H_
