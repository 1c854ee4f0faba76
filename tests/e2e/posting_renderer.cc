// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// A render process whose handler posts to the render thread from a thread
// of its own, once the first context exists, and tells the browser process
// what the task saw: message "posted" with CefCurrentlyOn(TID_RENDERER) in
// the task, whether the task ran on the thread that made the context, and
// whether CefCurrentlyOn(TID_RENDERER) was false on the posting thread.
#include <chrono>
#include <thread>

#include "include/cef_app.h"
#include "include/cef_task.h"

namespace {

class PostingApp;

class ReportTask : public CefTask {
 public:
  ReportTask(CefRefPtr<PostingApp> app,
             CefRefPtr<CefFrame> frame,
             bool poster_was_off)
      : app_(app), frame_(frame), poster_was_off_(poster_was_off) {}
  void Execute() override;

 private:
  CefRefPtr<PostingApp> app_;
  CefRefPtr<CefFrame> frame_;
  const bool poster_was_off_;
  IMPLEMENT_REFCOUNTING(ReportTask);
};

class PostingApp : public CefApp, public CefRenderProcessHandler {
 public:
  CefRefPtr<CefRenderProcessHandler> GetRenderProcessHandler() override {
    return this;
  }

  void OnContextCreated(CefRefPtr<CefBrowser> browser,
                        CefRefPtr<CefFrame> frame,
                        CefRefPtr<CefV8Context> context) override {
    if (poster_.joinable() || reported_)
      return;
    render_thread_ = std::this_thread::get_id();
    CefRefPtr<PostingApp> self(this);
    poster_ = std::thread([self, frame] {
      // Long enough for the render thread to be waiting for the host.
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      const bool off = !CefCurrentlyOn(TID_RENDERER);
      CefPostTask(TID_RENDERER, new ReportTask(self, frame, off));
    });
  }

  void Report(CefRefPtr<CefFrame> frame, bool poster_was_off) {
    poster_.join();
    reported_ = true;
    CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create("posted");
    CefRefPtr<CefListValue> args = message->GetArgumentList();
    args->SetBool(0, CefCurrentlyOn(TID_RENDERER));
    args->SetBool(1, std::this_thread::get_id() == render_thread_);
    args->SetBool(2, poster_was_off);
    frame->SendProcessMessage(PID_BROWSER, message);
  }

 private:
  std::thread poster_;
  std::thread::id render_thread_;
  bool reported_ = false;
  IMPLEMENT_REFCOUNTING(PostingApp);
};

void ReportTask::Execute() {
  app_->Report(frame_, poster_was_off_);
}

}  // namespace

int main(int argc, char* argv[]) {
  CefMainArgs main_args(argc, argv);
  CefRefPtr<PostingApp> app(new PostingApp());
  return CefExecuteProcess(main_args, app, nullptr);
}
