// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "cefsim/renderer/channel_renderer.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "cefsim/channel/channel.h"
#include "cefsim/common/render_thread.h"
#include "cefsim/renderer/browser.h"
#include "cefsim/renderer/console_sink.h"
#include "cefsim/renderer/message_sink.h"
#include "cefsim/renderer/render_process.h"

// windows.h's GetMessage macro would rename CefV8Exception::GetMessage here.
#if defined(_WIN32)
#undef GetMessage
#endif

namespace cefsim {
namespace channel {
namespace {

// One unit shorter than the limit when the cut would split a pair: with a limit of 4, "abc" and a
// surrogate pair (5 units) have a high surrogate at text[3], so "abc" is left.
std::u16string CutUnits(const std::u16string& text) {
  if (text.size() <= kMaxReportUnits)
    return text;
  size_t size = kMaxReportUnits;
  // Keep surrogate pairs whole.
  if (text[size - 1] >= 0xD800 && text[size - 1] <= 0xDBFF)
    --size;
  return text.substr(0, size);
}

// Here the same limit counts bytes. text[size] is the first byte left out, and a continuation byte
// there means a split character: with a limit of 4, "abc" and a three-byte character (6 bytes)
// step back from 4 to 3 and give "abc".
std::string CutUtf8(const std::string& text) {
  if (text.size() <= kMaxReportUnits)
    return text;
  size_t size = kMaxReportUnits;
  // Back up to the start of a character.
  while (size > 0 && (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80)
    --size;
  return text.substr(0, size);
}

class ChannelRenderer {
 public:
  ChannelRenderer(CefRefPtr<CefApp> app,
                  CefRefPtr<CefCommandLine> command_line,
                  ChannelSocket* socket)
      : command_line_(command_line), socket_(socket), process_(app) {}

  int Run() {
    if (!Send(Hello()))
      return End(kExitHostLost, lost_reason_);
    int exit_code = kExitQuit;
    std::string error;
    HostFrame first;
    if (!Receive(&first, &exit_code, &error))
      return End(exit_code, error);
    const Hello* hello = std::get_if<Hello>(&first);
    if (!hello)
      return End(kExitBadInput, "the host's first frame is not a hello");
    if (hello->version != kProtocolVersion) {
      return End(kExitBadInput,
                 "protocol version mismatch: the host speaks version " +
                     std::to_string(hello->version) + ", this renderer " +
                     std::to_string(kProtocolVersion));
    }

    SetProcessMessageSink([this](CefRefPtr<CefFrame> frame, CefProcessId target,
                                 CefRefPtr<CefProcessMessage> message) {
      OnMessageSent(frame, target, message);
    });
    process_.set_uncaught_exception_observer(
        [this](CefRefPtr<CefFrame> frame, CefRefPtr<CefV8Exception> exception) {
          OnUncaughtException(frame, exception);
        });
    SetConsoleMessageSink(
        [this](CefRefPtr<CefFrame> frame, const cefsim::ConsoleMessage& text) {
          OnConsoleMessage(frame, text);
        });
    // Tasks other threads post to the render thread end its wait for the
    // host, as Chromium's message pump wakes on a posted task.
    internal::SetRenderThreadWaker([this] { socket_->Wake(); });
    process_.Start();

    for (;;) {
      // The pages' timers run while the host has nothing to ask.
      RunTasksUntilInput();
      if (host_lost_)
        return End(kExitHostLost, lost_reason_);
      HostFrame next;
      if (!Receive(&next, &exit_code, &error))
        return End(exit_code, error);
      const Request* request = std::get_if<Request>(&next);
      if (!request)
        return End(kExitBadInput, "a hello in the middle of the session");
      // One Handle per request kind: a kind without one does not compile.
      const Next after = std::visit(
          [&](const auto& body) { return Handle(request->id, body); },
          request->body);
      if (after == Next::kBadRequest)
        return End(kExitBadInput, bad_request_);
      if (after == Next::kQuit)
        return End(kExitQuit, std::string());
      if (host_lost_)
        return End(kExitHostLost, lost_reason_);
    }
  }

 private:
  // What the session does after a request.
  enum class Next {
    kContinue,
    kQuit,
    kBadRequest,  // bad_request_ says why.
  };

  // The next frame from the host, or false with the exit code that ends the
  // session and why.
  bool Receive(HostFrame* frame, int* exit_code, std::string* error) {
    std::vector<uint8_t> payload;
    switch (socket_->ReadFrame(&payload, error)) {
      case ChannelSocket::ReadStatus::kFrame:
        break;
      // A closed channel counts as a lost host too; only a Quit request ends the session with
      // kExitQuit.
      case ChannelSocket::ReadStatus::kClosed:
      case ChannelSocket::ReadStatus::kBroken:
        *exit_code = kExitHostLost;
        return false;
      case ChannelSocket::ReadStatus::kTruncated:
      case ChannelSocket::ReadStatus::kOversized:
        *exit_code = kExitBadInput;
        return false;
    }
    if (DecodeHostFrame(payload.data(), payload.size(), frame, error) !=
        DecodeStatus::kDecoded) {
      *exit_code = kExitBadInput;
      return false;
    }
    return true;
  }

  // The host's requests are Chromium's IPC tasks, the page's timers its
  // delayed tasks: one timer task, then the host's request if one waits.
  // Blink's scheduler picks the older of the two at equal priority and runs
  // no more than a few delayed tasks while an immediate one waits
  // (TaskQueueSelector::ChooseWithPriority, kMaxDelayedStarvationTasks),
  // so a timer that is always due never keeps the host waiting.
  void RunTasksUntilInput() {
    internal::TaskLoop& tasks = process_.tasks();
    for (;;) {
      const bool ran = tasks.RunDueTask();
      if (host_lost_ ||
          socket_->WaitForInput(ran ? 0 : tasks.DelayToNextTask())) {
        return;
      }
    }
  }

  int End(int exit_code, const std::string& reason) {
    internal::SetRenderThreadWaker(nullptr);
    SetConsoleMessageSink(nullptr);
    SetProcessMessageSink(nullptr);
    process_.set_uncaught_exception_observer(nullptr);
    if (exit_code != kExitQuit)
      std::fprintf(stderr, "cefsim renderer: %s\n", reason.c_str());
    return exit_code;
  }

  // True means that the channel still works, not that the frame was written. After the first
  // failed write no other is tried, so lost_reason_ keeps the first error.
  bool Send(const RendererFrame& frame) {
    if (host_lost_)
      return false;
    std::string bytes;
    std::string error;
    if (!EncodeRendererFrame(frame, &bytes, &error)) {
      // Only what pages send can be this big or deep; every reply fits.
      return true;
    }
    if (!socket_->WriteFrame(bytes, &error)) {
      host_lost_ = true;
      lost_reason_ = error;
      return false;
    }
    return true;
  }

  void OnMessageSent(CefRefPtr<CefFrame> frame,
                     CefProcessId target,
                     CefRefPtr<CefProcessMessage> message) {
    const int64_t frame_id = frame->GetIdentifier();
    if (target != PID_BROWSER) {
      Send(MessageDropped{frame_id, message->GetName().ToString16(),
                          "sent to a process other than the browser"});
      return;
    }
    std::string bytes;
    std::string error;
    // Encoded here because Send drops what it can't encode without telling the host. This way the
    // host gets a MessageDropped with the encoder's reason.
    if (!EncodeRendererFrame(ProcessMessage{frame_id, message}, &bytes,
                             &error)) {
      Send(MessageDropped{frame_id, CutUnits(message->GetName().ToString16()),
                          error});
      return;
    }
    if (!host_lost_ && !socket_->WriteFrame(bytes, &error)) {
      host_lost_ = true;
      lost_reason_ = error;
    }
  }

  void OnUncaughtException(CefRefPtr<CefFrame> frame,
                           CefRefPtr<CefV8Exception> exception) {
    UncaughtException report;
    // 0 stands for no frame, as frame identifiers count up from 1.
    report.frame_id = frame ? frame->GetIdentifier() : 0;
    report.message = CutUnits(exception->GetMessage().ToString16());
    report.script_url =
        CutUnits(exception->GetScriptResourceName().ToString16());
    report.line = exception->GetLineNumber();
    Send(report);
  }

  void OnConsoleMessage(CefRefPtr<CefFrame> frame,
                        const cefsim::ConsoleMessage& text) {
    // The bare name is the channel's report type; the sink's type of the same name needs the
    // cefsim:: prefix.
    ConsoleMessage report;
    report.frame_id = frame ? frame->GetIdentifier() : 0;
    report.level = text.level;
    report.message = CutUnits(text.message);
    report.source = CutUnits(text.source);
    report.line = text.line;
    Send(report);
  }

  // A frame that runs script here: known and local. Null, with
  // bad_request_ set, for any other id.
  CefRefPtr<Frame> FindFrame(int64_t id) {
    auto it = frames_.find(id);
    if (it == frames_.end()) {
      bad_request_ = "unknown frame id " + std::to_string(id);
      return nullptr;
    }
    // Remote main frames are in frames_ too, as CreateBrowser enters each frame, so they get a
    // reason of their own.
    if (it->second->is_remote()) {
      bad_request_ =
          "frame id " + std::to_string(id) +
          " is remote in this renderer: its page runs in another process";
      return nullptr;
    }
    return it->second;
  }

  void ForgetBrowser(CefRefPtr<Browser> browser) {
    for (const CefRefPtr<Frame>& frame : browser->frames())
      frames_.erase(frame->GetIdentifier());
    browsers_.erase(browser->GetIdentifier());
  }

  Next Handle(uint32_t id, const CreateBrowser& body) {
    WebPreferences web_preferences;
    web_preferences.allow_file_access_from_file_urls =
        body.allow_file_access_from_file_urls;
    std::vector<CefString> names(body.subframe_names.begin(),
                                 body.subframe_names.end());
    std::vector<CefString> unique_names(body.subframe_unique_names.begin(),
                                        body.subframe_unique_names.end());
    CefRefPtr<Browser> browser = process_.CreateBrowser(
        body.subframe_count, body.main_frame, web_preferences, names,
        unique_names, body.remote_subframes);
    BrowserCreated reply;
    reply.browser_id = browser->GetIdentifier();
    browsers_[reply.browser_id] = browser;
    for (const CefRefPtr<Frame>& frame : browser->frames()) {
      frames_[frame->GetIdentifier()] = frame;
      reply.frames.push_back(
          {frame->GetIdentifier(), frame->GetName().ToString16()});
    }
    Send(Reply{id, reply});
    return Next::kContinue;
  }

  Next Handle(uint32_t id, const LoadPage& body) {
    CefRefPtr<Frame> frame = FindFrame(body.frame_id);
    if (!frame)
      return Next::kBadRequest;
    process_.LoadFrame(frame, CefString(body.url));
    // Each script runs on its own, as the page's script elements do: one
    // that throws does not keep the next from running.
    for (const PageScript& script : body.scripts) {
      // A script's own output may have found the host gone; the remaining scripts are then skipped
      // and Run ends the session.
      if (host_lost_)
        break;
      frame->ExecuteJavaScript(CefString(script.code), CefString(script.url),
                               1);
    }
    // Messages, console lines and exceptions from the scripts' run were written before this reply.
    Send(Reply{id, Done()});
    return Next::kContinue;
  }

  Next Handle(uint32_t id, const ExecuteJavaScript& body) {
    CefRefPtr<Frame> frame = FindFrame(body.frame_id);
    if (!frame)
      return Next::kBadRequest;
    // Turning the result into text may run page code, so it is done only when the host wants the
    // value.
    if (body.want_value) {
      frame->EvaluateScript(CefString(body.code), CefString(body.script_url),
                            body.start_line);
    } else {
      frame->ExecuteJavaScript(CefString(body.code), CefString(body.script_url),
                               body.start_line);
    }
    const ScriptResult& result = frame->last_script_result();
    Send(Reply{id, ScriptOutcome{result.ok, CutUtf8(result.exception),
                                 CutUtf8(result.value)}});
    return Next::kContinue;
  }

  Next Handle(uint32_t id, const CloseBrowser& body) {
    auto it = browsers_.find(body.browser_id);
    if (it == browsers_.end()) {
      bad_request_ = "unknown browser id " + std::to_string(body.browser_id);
      return Next::kBadRequest;
    }
    // A reference of its own, because ForgetBrowser erases the entry that |it| points to. Closing
    // the same id again is then a bad request.
    CefRefPtr<Browser> browser = it->second;
    process_.CloseBrowser(browser);
    ForgetBrowser(browser);
    Send(Reply{id, Done()});
    return Next::kContinue;
  }

  Next Handle(uint32_t id, const GetCommandLine&) {
    std::vector<CefString> argv;
    command_line_->GetArgv(argv);
    CommandLineArgv reply;
    for (const CefString& argument : argv)
      reply.argv.push_back(argument.ToString16());
    Send(Reply{id, reply});
    return Next::kContinue;
  }

  // CefFrameImpl::SendMessage: the handler hears it, read-only, and what it
  // answers changes nothing here.
  Next Handle(uint32_t id, const SendProcessMessage& body) {
    CefRefPtr<Frame> frame = FindFrame(body.frame_id);
    if (!frame)
      return Next::kBadRequest;
    process_.DeliverProcessMessage(frame, body.message);
    Send(Reply{id, Done()});
    return Next::kContinue;
  }

  // Pages go before the host hears that the renderer is done.
  Next Handle(uint32_t id, const Quit&) {
    while (!browsers_.empty()) {
      CefRefPtr<Browser> browser = browsers_.begin()->second;
      process_.CloseBrowser(browser);
      // Erases the entry that begin() gave, which is what lets the loop end.
      ForgetBrowser(browser);
    }
    Send(Reply{id, Done()});
    return Next::kQuit;
  }

  CefRefPtr<CefCommandLine> command_line_;
  // Not owned: it must outlive the session.
  ChannelSocket* const socket_;
  // Declared before the maps, so on destruction they release their frames and browsers before the
  // process goes.
  RenderProcess process_;
  std::map<int64_t, CefRefPtr<Frame>> frames_;
  std::map<int32_t, CefRefPtr<Browser>> browsers_;
  bool host_lost_ = false;
  std::string lost_reason_;
  std::string bad_request_;
};

}  // namespace

// Blocks the calling thread for the whole session and returns its exit code.
int RunChannelRenderer(CefRefPtr<CefApp> app,
                       CefRefPtr<CefCommandLine> command_line,
                       ChannelSocket* socket) {
  ChannelRenderer renderer(app, command_line, socket);
  return renderer.Run();
}

}  // namespace channel
}  // namespace cefsim
