// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// An in-process render process: drives the application's render-process
// handler the way CEF's renderer does, so that tests, and the renderer that a
// host drives over the channel, can create browsers, load frames and run
// scripts. Everything runs on the calling thread, which plays the renderer
// thread. One at a time per process.
#ifndef CEFSIM_RENDERER_RENDER_PROCESS_H_
#define CEFSIM_RENDERER_RENDER_PROCESS_H_

#include <functional>
#include <memory>
#include <vector>

#include "cefsim/renderer/browser.h"
#include "cefsim/renderer/extension_registry.h"
#include "cefsim/renderer/script_result.h"
#include "cefsim/renderer/task_loop.h"
#include "include/cef_app.h"

namespace cefsim {

class RenderProcess {
 public:
  explicit RenderProcess(CefRefPtr<CefApp> app);
  RenderProcess(const RenderProcess&) = delete;
  RenderProcess& operator=(const RenderProcess&) = delete;
  // Closes every browser and forgets the extensions and the application.
  ~RenderProcess();

  // GetRenderProcessHandler, then OnWebKitInitialized. The process's command
  // line, when there is one, may carry --uncaught-exception-stack-size.
  void Start();

  // OnUncaughtException is called only when the host asked for stack traces
  // of uncaught exceptions (CefSettings.uncaught_exception_stack_size > 0,
  // which CEF passes as --uncaught-exception-stack-size=N), as in CEF.
  void set_uncaught_exception_stack_size(int frames);
  int uncaught_exception_stack_size() const { return stack_size_; }

  // A browser with a main frame and |subframe_count| sub-frames;
  // OnBrowserCreated(browser, nullptr). With MainFrame::kRemote this is a
  // cross-site sub-frame's renderer: the main frame runs elsewhere and only
  // the sub-frames, at least one, are here. |web_preferences| come from the
  // browser process; by default file: pages get a null origin, as Chromium
  // gives them without --allow-file-access-from-files in the browser
  // process.
  // |subframe_names| are the sub-frames' iframe name attributes, "" where
  // one is missing; |unique_names| Blink's unique names for them, as the
  // browser process gives them, else made from the names;
  // |remote_subframes| those that run in another process (their proxies
  // here have no document).
  CefRefPtr<Browser> CreateBrowser(
      int subframe_count,
      MainFrame main_frame = MainFrame::kLocal,
      const WebPreferences& web_preferences = WebPreferences(),
      const std::vector<CefString>& subframe_names = {},
      const std::vector<CefString>& unique_names = {},
      const std::vector<bool>& remote_subframes = {});

  // Navigates |frame| to |url|: the old document's contexts, every world's,
  // are released (OnContextReleased, with script forbidden); a main frame
  // that had a document loses its sub-frames first, as RemoveFrame. The new
  // document's main-world context is made lazily (Frame::GetV8Context): the
  // registered extensions run in it in order, then OnContextCreated with it
  // entered, then the scripts that ExecuteJavaScript queued before the
  // frame's first context. An extension that throws or does not parse ends
  // the process.
  void LoadFrame(CefRefPtr<CefFrame> frame, const CefString& url);

  // The context of isolated world |world_id| (a positive id, as
  // ExecuteScriptInIsolatedWorld takes) in the frame's loaded document, made
  // the first time it is asked for, as for the main world: Blink installs
  // the registered extensions in every world and CEF calls OnContextCreated
  // for each. Null for a frame without a document.
  CefRefPtr<CefV8Context> GetIsolatedWorldContext(CefRefPtr<CefFrame> frame,
                                                  int world_id);

  // Runs |code| in the frame's context as CefFrame::ExecuteJavaScript does,
  // and, for the test, gives the result's text (Frame::EvaluateScript).
  ScriptResult ExecuteJavaScript(CefRefPtr<CefFrame> frame,
                                 const CefString& code);

  // Releases the browser's contexts, then OnBrowserDestroyed.
  void CloseBrowser(CefRefPtr<Browser> browser);

  // A message the browser process sent to |frame|, for the handler's
  // OnProcessMessageReceived (source PID_BROWSER), read-only as CEF hands
  // it on; |message| gives up its arguments. What the handler returned,
  // false without a handler or for a frame without a browser.
  bool DeliverProcessMessage(CefRefPtr<CefFrame> frame,
                             CefRefPtr<CefProcessMessage> message);

  // Removes a sub-frame from its document, as a page removing its iframe:
  // its context is released and the frame detached (no browser, no parent).
  void RemoveFrame(CefRefPtr<CefFrame> frame);

  // Told about every exception that no script caught and Blink puts on the
  // console, which CEF's renderer reports to the browser process as a console
  // message: after the window's error event (not one that a listener
  // cancelled) and before the handler's OnUncaughtException. An empty
  // function removes it.
  using UncaughtExceptionObserver =
      std::function<void(CefRefPtr<CefFrame> frame,
                         CefRefPtr<CefV8Exception> exception)>;
  void set_uncaught_exception_observer(UncaughtExceptionObserver observer) {
    uncaught_exception_observer_ = std::move(observer);
  }

  // The render thread's tasks: the pages' timers. Someone must run them: the
  // channel's renderer does between requests; a test runs them itself.
  internal::TaskLoop& tasks() { return tasks_; }

  const std::vector<Extension>& extensions() const;
  const std::vector<CefRefPtr<Browser>>& browsers() const { return browsers_; }

 private:
  class Host;

  friend class Frame;

  // Asked again before every callback, as CEF does; may be null.
  CefRefPtr<CefRenderProcessHandler> Handler();
  // The frame's main-world context, OnContextCreated, then its queue.
  void MakeMainWorldContext(Frame* frame);
  void NotifyContextCreated(Frame* frame, CefRefPtr<CefV8Context> context);
  // pagehide and unload in the frame's document, if it has a context.
  void DispatchUnloadEvents(Frame* frame);
  // Every world's context of the frame's document.
  void ReleaseContexts(Frame* frame);
  void ReleaseContext(Frame* frame, CefRefPtr<CefV8Context> context);

  CefRefPtr<CefApp> app_;
  // Made before the engine, gone after it.
  internal::TaskLoop tasks_;
  std::unique_ptr<Host> host_;
  UncaughtExceptionObserver uncaught_exception_observer_;
  int stack_size_ = 0;
  std::vector<CefRefPtr<Browser>> browsers_;
  int next_browser_id_ = 1;
};

}  // namespace cefsim

#endif  // CEFSIM_RENDERER_RENDER_PROCESS_H_
