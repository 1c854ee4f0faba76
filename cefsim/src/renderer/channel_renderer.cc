/*
 * Serves one host over a socket: exchanges hellos, then carries out the host's requests one at a
 * time against an in-process render process until a quit, a lost host or bad input ends the
 * session. Run drives the loop, Receive decodes frames, and Handle does the work and answers.
 * Messages and uncaught exceptions from pages reach the host through two hooks that Run installs
 * and End removes. A failed write sets host_lost_, which stops later writes and is noticed by Run
 * after the current request.
 */
#include "cefsim/src/renderer/channel_renderer.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "cefsim/channel/channel.h"
#include "cefsim/test/browser.h"
#include "cefsim/test/render_process.h"

// windows.h's GetMessage macro would rename CefV8Exception::GetMessage here.
#if defined(_WIN32)
#undef GetMessage
#endif

namespace cefsim {
namespace channel {
namespace {

// Stops at the limit, or one unit short of it: if the last unit kept were 0xD83D, the first half
// of a pair, its partner would be cut off, so it goes too.
std::u16string CutUnits(const std::u16string& text) {
  if (text.size() <= kMaxReportUnits)
    return text;
  size_t size = kMaxReportUnits;
  // Keep surrogate pairs whole.
  if (text[size - 1] >= 0xD800 && text[size - 1] <= 0xDBFF)
    --size;
  return text.substr(0, size);
}

// Looks at the first byte that would be cut. If a three-byte character starts at size - 1, that
// byte is a continuation byte, so size steps back once to the lead byte and the whole character is
// dropped.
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
  // Keeps the socket as a bare pointer, so the caller's socket has to outlive this object.
  ChannelRenderer(CefRefPtr<CefApp> app,
                  CefRefPtr<CefCommandLine> command_line,
                  ChannelSocket* socket)
      : command_line_(command_line), socket_(socket), process_(app) {}

  // Sends its own hello before reading the host's, so neither side waits for the other if the host
  // does the same. Versions have to be equal; there is no negotiation.
  int Run() {
    if (!Send(Hello()))
      return End(kExitHostLost, lost_reason_);
    std::string error;
    HostFrame first;
    const int status = Receive(&first, &error);
    if (status != kExitQuit)
      return End(status, error);
    const Hello* hello = std::get_if<Hello>(&first);
    if (!hello)
      return End(kExitBadInput, "the host's first frame is not a hello");
    if (hello->version != kProtocolVersion) {
      return End(kExitBadInput,
                 "protocol version mismatch: the host speaks version " +
                     std::to_string(hello->version) + ", this renderer " +
                     std::to_string(kProtocolVersion));
    }

    // The hooks go in before process_.Start, so what the app sends while starting is forwarded
    // too, and only after the handshake, so no such frame comes between the hellos.
    SetProcessMessageSink([this](CefRefPtr<CefFrame> frame, CefProcessId target,
                                 CefRefPtr<CefProcessMessage> message) {
      OnMessageSent(frame, target, message);
    });
    process_.set_uncaught_exception_observer(
        [this](CefRefPtr<CefFrame> frame, CefRefPtr<CefV8Exception> exception) {
          OnUncaughtException(frame, exception);
        });
    process_.Start();

    for (;;) {
      HostFrame next;
      const int receive_status = Receive(&next, &error);
      if (receive_status != kExitQuit)
        return End(receive_status, error);
      const Request* request = std::get_if<Request>(&next);
      if (!request)
        return End(kExitBadInput, "a hello in the middle of the session");
      bool quit = false;
      if (!Handle(*request, &quit, &error))
        return End(kExitBadInput, error);
      // Tested before host_lost_, so a quit whose reply could not be written still ends with
      // kExitQuit.
      if (quit)
        return End(kExitQuit, std::string());
      if (host_lost_)
        return End(kExitHostLost, lost_reason_);
    }
  }

 private:
  // kExitQuit with a frame, or the exit code for what went wrong.
  int Receive(HostFrame* frame, std::string* error) {
    std::vector<uint8_t> payload;
    // A connection that closed or broke means the host is gone, while a frame cut short or too
    // large counts as bad input, as does one that does not decode.
    switch (socket_->ReadFrame(&payload, error)) {
      case ChannelSocket::ReadStatus::kFrame:
        break;
      case ChannelSocket::ReadStatus::kClosed:
      case ChannelSocket::ReadStatus::kBroken:
        return kExitHostLost;
      case ChannelSocket::ReadStatus::kTruncated:
      case ChannelSocket::ReadStatus::kOversized:
        return kExitBadInput;
    }
    if (DecodeHostFrame(payload.data(), payload.size(), frame, error) !=
        DecodeStatus::kDecoded) {
      return kExitBadInput;
    }
    return kExitQuit;
  }

  // Each return of Run passes through here because both hooks capture |this|; left in place, they
  // could be called after the renderer is destroyed.
  int End(int exit_code, const std::string& reason) {
    SetProcessMessageSink(nullptr);
    process_.set_uncaught_exception_observer(nullptr);
    if (exit_code != kExitQuit)
      std::fprintf(stderr, "cefsim renderer: %s\n", reason.c_str());
    return exit_code;
  }

  // False means only that the host is lost. A frame that cannot be encoded is dropped and gives
  // true, since the connection still works.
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
    // The host gets the message; the renderer keeps no record of it, or every
    // event would stay alive for the life of the frame.
    if (Frame* stand_in = AsStandInFrame(frame))
      stand_in->ClearSentMessages();
    const int64_t frame_id = frame->GetIdentifier();
    if (target != PID_BROWSER) {
      Send(MessageDropped{frame_id, message->GetName().ToString16(),
                          "sent to a process other than the browser"});
      return;
    }
    // Encoded here rather than through Send, which would drop a message that does not encode
    // without a word. This way the host learns the frame, the name and the reason.
    std::string bytes;
    std::string error;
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

  // An exception with no frame is reported under frame id 0. The texts come from the page and can
  // be of any length, so they are cut.
  void OnUncaughtException(CefRefPtr<CefFrame> frame,
                           CefRefPtr<CefV8Exception> exception) {
    UncaughtException report;
    report.frame_id = frame ? frame->GetIdentifier() : 0;
    report.message = CutUnits(exception->GetMessage().ToString16());
    report.script_url =
        CutUnits(exception->GetScriptResourceName().ToString16());
    report.line = exception->GetLineNumber();
    Send(report);
  }

  // A frame that runs script here: known and local.
  bool FindFrame(int64_t id, CefRefPtr<Frame>* frame, std::string* error) {
    // A false return goes up through Handle and ends the session with kExitBadInput: naming an
    // unknown or remote frame is an error of the host, not a failed request.
    auto it = frames_.find(id);
    if (it == frames_.end()) {
      *error = "unknown frame id " + std::to_string(id);
      return false;
    }
    if (it->second->is_remote()) {
      *error = "frame id " + std::to_string(id) +
               " is remote in this renderer: its page runs in another process";
      return false;
    }
    *frame = it->second;
    return true;
  }

  // Called after process_.CloseBrowser, so it counts on browser->frames() still listing the frames
  // then; one not listed would stay in frames_. Taking the browser by value keeps it alive while
  // its map entry is erased.
  void ForgetBrowser(CefRefPtr<Browser> browser) {
    for (const CefRefPtr<Frame>& frame : browser->frames())
      frames_.erase(frame->GetIdentifier());
    browsers_.erase(browser->GetIdentifier());
  }

  // True when the request was carried out, with one Reply under its id sent after the work is
  // done. False only for an id that FindFrame or the browser lookup refuses; |error| is then set
  // and no reply goes out.
  bool Handle(const Request& request, bool* quit, std::string* error) {
    if (const auto* body = std::get_if<CreateBrowser>(&request.body)) {
      CefRefPtr<Browser> browser =
          process_.CreateBrowser(body->subframe_count, body->main_frame);
      BrowserCreated reply;
      reply.browser_id = browser->GetIdentifier();
      browsers_[reply.browser_id] = browser;
      // The host learns the frame ids from this reply, in the browser's own order, and uses them
      // in later requests.
      for (const CefRefPtr<Frame>& frame : browser->frames()) {
        frames_[frame->GetIdentifier()] = frame;
        reply.frame_ids.push_back(frame->GetIdentifier());
      }
      Send(Reply{request.id, reply});
      return true;
    }
    if (const auto* body = std::get_if<LoadPage>(&request.body)) {
      CefRefPtr<Frame> frame;
      if (!FindFrame(body->frame_id, &frame, error))
        return false;
      process_.LoadFrame(frame, CefString(body->url));
      // Each script runs on its own, as the page's script elements do: one
      // that throws does not keep the next from running.
      for (const PageScript& script : body->scripts) {
        // A script may have sent a message whose write failed; the remaining ones would then run
        // with nobody to hear them.
        if (host_lost_)
          break;
        frame->ExecuteJavaScript(CefString(script.code), CefString(script.url),
                                 1);
      }
      Send(Reply{request.id, Done()});
      return true;
    }
    if (const auto* body = std::get_if<ExecuteJavaScript>(&request.body)) {
      CefRefPtr<Frame> frame;
      if (!FindFrame(body->frame_id, &frame, error))
        return false;
      frame->ExecuteJavaScript(CefString(body->code),
                               CefString(body->script_url), body->start_line);
      // A script that throws is still an answered request: the failure travels in ScriptOutcome,
      // and the session goes on.
      const ScriptResult& result = frame->last_script_result();
      Send(Reply{request.id, ScriptOutcome{result.ok, CutUtf8(result.exception),
                                           CutUtf8(result.value)}});
      return true;
    }
    if (const auto* body = std::get_if<CloseBrowser>(&request.body)) {
      auto it = browsers_.find(body->browser_id);
      if (it == browsers_.end()) {
        *error = "unknown browser id " + std::to_string(body->browser_id);
        return false;
      }
      CefRefPtr<Browser> browser = it->second;
      process_.CloseBrowser(browser);
      ForgetBrowser(browser);
      Send(Reply{request.id, Done()});
      return true;
    }
    if (std::get_if<GetCommandLine>(&request.body)) {
      std::vector<CefString> argv;
      command_line_->GetArgv(argv);
      CommandLineArgv reply;
      for (const CefString& argument : argv)
        reply.argv.push_back(argument.ToString16());
      Send(Reply{request.id, reply});
      return true;
    }
    // Quit: pages go before the host hears that the renderer is done.
    while (!browsers_.empty()) {
      // Takes the first browser again at each turn because ForgetBrowser erases its entry, which
      // would invalidate an iterator. That erase is also what ends the loop.
      CefRefPtr<Browser> browser = browsers_.begin()->second;
      process_.CloseBrowser(browser);
      ForgetBrowser(browser);
    }
    Send(Reply{request.id, Done()});
    *quit = true;
    return true;
  }

  CefRefPtr<CefCommandLine> command_line_;
  ChannelSocket* const socket_;
  // Declared before the maps, so it is destroyed after them: references to frames and browsers are
  // dropped while the process still exists.
  RenderProcess process_;
  // Holds the frames of all open browsers together, since requests name a frame by id without its
  // browser.
  std::map<int64_t, CefRefPtr<Frame>> frames_;
  std::map<int32_t, CefRefPtr<Browser>> browsers_;
  // Set at the first failed write and never cleared; lost_reason_ keeps that write's error for
  // End.
  bool host_lost_ = false;
  std::string lost_reason_;
};

}  // namespace

// Blocks for the whole session and returns the exit code for the process.
int RunChannelRenderer(CefRefPtr<CefApp> app,
                       CefRefPtr<CefCommandLine> command_line,
                       ChannelSocket* socket) {
  ChannelRenderer renderer(app, command_line, socket);
  return renderer.Run();
}

}  // namespace channel
}  // namespace cefsim
