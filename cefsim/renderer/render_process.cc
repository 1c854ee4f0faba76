// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "cefsim/renderer/render_process.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "cefsim/common/process_message_impl.h"
#include "cefsim/common/render_thread.h"
#include "cefsim/renderer/script_engine.h"
#include "cefsim/renderer/script_forbidden_scope.h"
#include "include/cef_command_line.h"

namespace cefsim {
namespace {

// A render process is the whole process in CEF; the extension registry and
// the context stack are process-wide, so only one may run at a time.
bool g_running = false;

}  // namespace

// Receives the script engine's callbacks for every context this process creates. The two kinds of
// report take separate routes: console errors go to the observer whatever the stack size, while
// OnUncaughtException reaches the application's handler only when the stack size is above 0.
class RenderProcess::Host : public internal::ScriptHost {
 public:
  explicit Host(RenderProcess* process) : process_(process) {}

  void OnConsoleError(CefRefPtr<CefV8Context> context,
                      CefRefPtr<CefV8Exception> exception) override {
    if (process_->uncaught_exception_observer_)
      process_->uncaught_exception_observer_(context->GetFrame(), exception);
  }

  void OnUncaughtException(CefRefPtr<CefV8Context> context,
                           CefRefPtr<CefV8Exception> exception,
                           CefRefPtr<CefV8StackTrace> stack_trace) override {
    if (process_->stack_size_ <= 0)
      return;
    CefRefPtr<CefRenderProcessHandler> handler = process_->Handler();
    if (!handler || !context->GetBrowser())
      return;
    handler->OnUncaughtException(context->GetBrowser(), context->GetFrame(),
                                 context, exception, stack_trace);
  }

 private:
  RenderProcess* const process_;
};

RenderProcess::RenderProcess(CefRefPtr<CefApp> app)
    : app_(app), host_(new Host(this)) {
  // Tested before anything else, so a second instance aborts without having cleared the extensions
  // or restarted the engine of the first.
  if (g_running) {
    std::fprintf(stderr, "cefsim: a second RenderProcess was created\n");
    std::abort();
  }
  g_running = true;
  internal::SetRenderThread();
  ClearRegisteredExtensions();
  internal::StartScriptEngine();
}

RenderProcess::~RenderProcess() {
  // CloseBrowser takes the browser off the list, which is what ends this loop; the newest goes
  // first. It must run while |app_| is set and the engine is up, so that the handler still hears
  // of released contexts and destroyed browsers.
  while (!browsers_.empty())
    CloseBrowser(browsers_.back());
  internal::StopScriptEngine();
  ClearRegisteredExtensions();
  app_ = nullptr;
  internal::ClearRenderThread();
  g_running = false;
}

void RenderProcess::Start() {
  CefRefPtr<CefCommandLine> command_line =
      CefCommandLine::GetGlobalCommandLine();
  const char kStackSizeSwitch[] = "uncaught-exception-stack-size";
  // Read before OnWebKitInitialized, so the setting is in force when the handler first runs. Text
  // that atoi cannot read gives 0, which turns the reports off.
  if (command_line && command_line->HasSwitch(kStackSizeSwitch)) {
    set_uncaught_exception_stack_size(std::atoi(
        command_line->GetSwitchValue(kStackSizeSwitch).ToString().c_str()));
  }
  if (CefRefPtr<CefRenderProcessHandler> handler = Handler())
    handler->OnWebKitInitialized();
}

void RenderProcess::set_uncaught_exception_stack_size(int frames) {
  // Negative counts become 0, so -3 is stored as 0. The host's check and the engine get the same
  // number.
  stack_size_ = frames > 0 ? frames : 0;
  internal::SetUncaughtExceptionStackSize(stack_size_);
}

CefRefPtr<Browser> RenderProcess::CreateBrowser(
    int subframe_count,
    MainFrame main_frame,
    const WebPreferences& web_preferences,
    const std::vector<CefString>& subframe_names,
    const std::vector<CefString>& unique_names,
    const std::vector<bool>& remote_subframes) {
  // A renderer holds a browser only for frames it runs.
  const int fewest = main_frame == MainFrame::kRemote ? 1 : 0;
  CefRefPtr<Browser> browser = new Browser(
      next_browser_id_++, subframe_count < fewest ? fewest : subframe_count,
      main_frame, web_preferences, subframe_names, unique_names,
      remote_subframes);
  for (const CefRefPtr<Frame>& frame : browser->frames())
    frame->process_ = this;
  browsers_.push_back(browser);
  if (CefRefPtr<CefRenderProcessHandler> handler = Handler())
    handler->OnBrowserCreated(browser, nullptr);
  return browser;
}

void RenderProcess::LoadFrame(CefRefPtr<CefFrame> cef_frame,
                              const CefString& url) {
  CefRefPtr<Frame> frame = AsStandInFrame(cef_frame);
  if (!frame || !frame->IsValid())
    return;
  // The old document hears that it goes before its sub-frames do
  // (FrameLoader::DetachDocument: the unload events, then DetachChildren).
  DispatchUnloadEvents(frame.get());
  // The main frame's next document leaves the old one's sub-frames
  // behind: Blink detaches them (FrameLoader::DetachDocument). Its first
  // one is the document they came with.
  if (frame->IsMain() && frame->has_document_) {
    const std::vector<CefRefPtr<Frame>> frames =
        static_cast<Browser*>(frame->GetBrowser().get())->frames();
    for (const CefRefPtr<Frame>& subframe : frames) {
      if (subframe != frame)
        RemoveFrame(subframe);
    }
  }
  ReleaseContexts(frame.get());
  frame->set_url(url);
  frame->has_document_ = true;
  // CEF forces the context only for what it queued; otherwise a page
  // without script may never get one.
  if (!frame->queued_scripts_.empty())
    frame->GetV8Context();
}

CefRefPtr<CefV8Context> RenderProcess::GetIsolatedWorldContext(
    CefRefPtr<CefFrame> cef_frame,
    int world_id) {
  Frame* frame = AsStandInFrame(cef_frame);
  if (!frame || !frame->IsValid() || !frame->has_document_ || world_id <= 0)
    return nullptr;
  // One context per world and frame: the first request for world 5 creates it, and later ones
  // return the same context until the frame releases its contexts.
  for (const auto& entry : frame->isolated_contexts_) {
    if (entry.first == world_id)
      return entry.second;
  }
  CefRefPtr<CefV8Context> context =
      internal::CreateScriptContext(frame, host_.get(), /*main_world=*/false);
  if (!context)
    return nullptr;
  // Listed before the handler runs, so a request for the same world from OnContextCreated finds
  // this context and does not create a second.
  frame->isolated_contexts_.push_back({world_id, context});
  NotifyContextCreated(frame, context);
  return context;
}

void RenderProcess::MakeMainWorldContext(Frame* frame) {
  CefRefPtr<CefV8Context> context =
      internal::CreateScriptContext(frame, host_.get(), /*main_world=*/true);
  if (!context)
    return;
  // Set before the handler runs: GetV8Context called from OnContextCreated then returns this
  // context instead of coming back here to make another.
  frame->set_context(context);
  NotifyContextCreated(frame, context);
  // CefFrameImpl::OnContextCreated, after the handler: the flag, then what
  // was queued.
  frame->context_created_ = true;
  // A script the handler passes to ExecuteJavaScript during OnContextCreated is still queued,
  // because the flag is not yet set, and runs here after the earlier ones. Swapping the queue out
  // keeps the loop steady if a script leads to the frame's queue being cleared.
  std::vector<Frame::QueuedScript> queued;
  queued.swap(frame->queued_scripts_);
  for (const Frame::QueuedScript& script : queued) {
    frame->last_script_result_ =
        frame->RunScript(script.code, script.script_url, false);
  }
}

void RenderProcess::NotifyContextCreated(Frame* frame,
                                         CefRefPtr<CefV8Context> context) {
  if (CefRefPtr<CefRenderProcessHandler> handler = Handler()) {
    context->Enter();
    handler->OnContextCreated(frame->GetBrowser(), frame, context);
    context->Exit();
  }
}

ScriptResult RenderProcess::ExecuteJavaScript(CefRefPtr<CefFrame> frame,
                                              const CefString& code) {
  Frame* stand_in = AsStandInFrame(frame);
  if (!stand_in)
    return ScriptResult();
  // Unlike Frame::ExecuteJavaScript this does not queue: a frame that can have no context yet
  // returns "no script context" as the exception.
  return stand_in->EvaluateScript(code, stand_in->GetURL(), 1);
}

void RenderProcess::RemoveFrame(CefRefPtr<CefFrame> cef_frame) {
  CefRefPtr<Frame> frame = AsStandInFrame(cef_frame);
  // A remote frame's proxy goes too; CEF gives it no browser.
  if (!frame || !frame->tree_parent())
    return;
  // Every stand-in frame belongs to a stand-in browser.
  CefRefPtr<CefBrowser> browser = frame->tree_browser();
  DispatchUnloadEvents(frame.get());
  ReleaseContexts(frame.get());
  frame->queued_scripts_.clear();
  static_cast<Browser*>(browser.get())->RemoveFrame(frame.get());
}

void RenderProcess::CloseBrowser(CefRefPtr<Browser> browser) {
  if (!browser || !browser->IsValid())
    return;
  // Each document hears that it goes, the main frame's first, as
  // LocalFrame::DetachImpl dispatches them before it detaches the children.
  const std::vector<CefRefPtr<Frame>> unloading = browser->frames();
  for (const CefRefPtr<Frame>& frame : unloading)
    DispatchUnloadEvents(frame.get());
  // Sub-frames go first, the main frame last.
  const std::vector<CefRefPtr<Frame>>& frames = browser->frames();
  for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
    ReleaseContexts(it->get());
    (*it)->queued_scripts_.clear();
  }
  browser->Close();
  for (auto it = browsers_.begin(); it != browsers_.end(); ++it) {
    if (*it == browser) {
      browsers_.erase(it);
      break;
    }
  }
  if (CefRefPtr<CefRenderProcessHandler> handler = Handler())
    handler->OnBrowserDestroyed(browser);
}

bool RenderProcess::DeliverProcessMessage(
    CefRefPtr<CefFrame> frame,
    CefRefPtr<CefProcessMessage> message) {
  CefRefPtr<CefProcessMessage> received = internal::TakeForSending(message);
  CefRefPtr<CefRenderProcessHandler> handler = Handler();
  CefRefPtr<CefBrowser> browser = frame ? frame->GetBrowser() : nullptr;
  if (!handler || !browser || !received)
    return false;
  return handler->OnProcessMessageReceived(browser, frame, PID_BROWSER,
                                           received);
}

const std::vector<Extension>& RenderProcess::extensions() const {
  return RegisteredExtensions();
}

// The application is asked each time, so callers must allow for null, both from it and once |app_|
// has been dropped.
CefRefPtr<CefRenderProcessHandler> RenderProcess::Handler() {
  return app_ ? app_->GetRenderProcessHandler() : nullptr;
}

void RenderProcess::DispatchUnloadEvents(Frame* frame) {
  if (CefRefPtr<CefV8Context> context = frame->context())
    internal::DispatchUnloadEvents(context);
}

// The main world first, then the isolated worlds, as Blink's
// WindowProxyManager::ClearForNavigation and ClearForClose go.
void RenderProcess::ReleaseContexts(Frame* frame) {
  // The frame still names its context while the handler hears of it.
  CefRefPtr<CefV8Context> main_world = frame->context();
  if (main_world)
    ReleaseContext(frame, main_world);
  frame->set_context(nullptr);
  std::vector<std::pair<int, CefRefPtr<CefV8Context>>> isolated;
  // Emptied first, so the loop walks a list that handler calls cannot change.
  isolated.swap(frame->isolated_contexts_);
  for (const auto& entry : isolated)
    ReleaseContext(frame, entry.second);
}

void RenderProcess::ReleaseContext(Frame* frame,
                                   CefRefPtr<CefV8Context> context) {
  // Blink enters the context, then CefRenderFrameObserver::
  // WillReleaseScriptContext forbids script while the handler runs.
  internal::ReleaseScriptContext(context, [this, frame, context] {
    if (CefRefPtr<CefRenderProcessHandler> handler = Handler()) {
      // Lasts for the handler call only. While it holds, GetV8Context makes no new main-world
      // context, which matters for the isolated worlds, released when the frame's main one is
      // already null.
      internal::ScriptForbiddenScope forbid_script;
      handler->OnContextReleased(frame->GetBrowser(), frame, context);
    }
  });
}

}  // namespace cefsim
