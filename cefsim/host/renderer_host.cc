#include "cefsim/host/renderer_host.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "cefsim/src/common/overloaded.h"

namespace host {

namespace channel = cefsim::channel;
using cefsim::Overloaded;

namespace {

std::string Utf8(const std::u16string& text) {
  return CefString(text).ToString();
}

std::string NotInRenderer(int64_t frame_id) {
  return "frame " + std::to_string(frame_id) +
         " runs in another render process, not this renderer";
}

}  // namespace

RendererHost::~RendererHost() {
  for (auto& entry : browsers_) {
    entry.second->valid_ = false;
    for (const auto& frame : entry.second->frames_)
      frame->host_ = nullptr;
  }
  // Closed first, so a renderer still running sees the host go.
  connection_.reset();
}

RendererHost::Deadline RendererHost::NextDeadline() const {
  return std::chrono::steady_clock::now() + options_.timeout;
}

bool RendererHost::Fail(const std::string& error) {
  if (error_.empty())
    error_ = error;
  return false;
}

bool RendererHost::Start(const RendererOptions& options) {
  options_ = options;
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
    return Fail(std::string("socketpair: ") + std::strerror(errno));
  ChildOptions child;
  child.executable = options.executable;
  child.working_directory = options.working_directory;
  child.arguments = {"--type=renderer",
                     "--" + std::string(channel::kChannelFdSwitch) + "=" +
                         std::to_string(fds[1])};
  child.arguments.insert(child.arguments.end(), options.extra_arguments.begin(),
                         options.extra_arguments.end());
  child.inherited_fd = fds[1];
  std::string error;
  const bool started = child_.Start(child, &error);
  close(fds[1]);
  connection_ = std::make_unique<ChannelConnection>(fds[0]);
  if (!started)
    return Fail("starting " + options.executable + ": " + error);
  if (!options.handshake)
    return true;

  std::string bytes;
  channel::EncodeHostFrame(channel::Hello(), &bytes, &error);
  connection_->Queue(bytes);
  std::vector<uint8_t> payload;
  if (connection_->Next(&payload, NextDeadline(), &error) !=
      ChannelConnection::ReadStatus::kFrame) {
    return Fail("no hello from the renderer: " + error);
  }
  channel::RendererFrame frame;
  if (channel::DecodeRendererFrame(payload.data(), payload.size(), &frame,
                                   &error) != channel::DecodeStatus::kDecoded) {
    return Fail("the renderer's hello: " + error);
  }
  const channel::Hello* hello = std::get_if<channel::Hello>(&frame);
  if (!hello)
    return Fail("the renderer's first frame is not a hello");
  if (hello->version != channel::kProtocolVersion) {
    return Fail("the renderer speaks protocol version " +
                std::to_string(hello->version));
  }
  return true;
}

uint32_t RendererHost::Post(channel::RequestBody body) {
  if (failed() || !connection_)
    return 0;
  const uint32_t id = next_request_id_++;
  std::string bytes;
  std::string error;
  if (!channel::EncodeHostFrame(channel::Request{id, std::move(body)}, &bytes,
                                &error)) {
    Fail("request " + std::to_string(id) + ": " + error);
    return 0;
  }
  connection_->Queue(bytes);
  pending_.insert(id);
  return id;
}

bool RendererHost::Pump(Deadline deadline) {
  std::vector<uint8_t> payload;
  std::string error;
  const ChannelConnection::ReadStatus status =
      connection_->Next(&payload, deadline, &error);
  if (status != ChannelConnection::ReadStatus::kFrame)
    return Fail(error);
  channel::RendererFrame frame;
  if (channel::DecodeRendererFrame(payload.data(), payload.size(), &frame,
                                   &error) != channel::DecodeStatus::kDecoded) {
    return Fail("from the renderer: " + error);
  }
  return std::visit(Overloaded{
                        [&](channel::Hello&) {
                          return Fail("a second hello from the renderer");
                        },
                        [&](channel::Reply& reply) {
                          if (pending_.erase(reply.request_id) == 0) {
                            return Fail("a reply to request " +
                                        std::to_string(reply.request_id) +
                                        ", which is not pending");
                          }
                          replies_[reply.request_id] = std::move(reply.body);
                          return true;
                        },
                        [&](channel::ProcessMessage& sent) {
                          Handle(std::move(sent));
                          return true;
                        },
                        [&](channel::UncaughtException& report) {
                          Handle(report);
                          return true;
                        },
                        [&](channel::MessageDropped& report) {
                          Handle(report);
                          return true;
                        },
                    },
                    frame);
}

void RendererHost::Handle(channel::ProcessMessage sent) {
  ReceivedMessage received{sent.frame_id, FindFrame(sent.frame_id),
                           sent.message};
  if (message_handler_)
    message_handler_(received);
  else
    messages_.push_back(std::move(received));
}

void RendererHost::Deliver(RendererReport report) {
  if (report_handler_)
    report_handler_(report);
  else
    reports_.push_back(std::move(report));
}

void RendererHost::Handle(const channel::UncaughtException& report) {
  RendererReport received;
  received.kind = RendererReport::Kind::kUncaughtException;
  received.frame_id = report.frame_id;
  received.text = Utf8(report.message);
  received.detail = Utf8(report.script_url);
  received.line = report.line;
  Deliver(std::move(received));
}

void RendererHost::Handle(const channel::MessageDropped& report) {
  RendererReport received;
  received.kind = RendererReport::Kind::kMessageDropped;
  received.frame_id = report.frame_id;
  received.text = Utf8(report.name);
  received.detail = report.reason;
  Deliver(std::move(received));
}

bool RendererHost::WaitForReply(uint32_t id, channel::ReplyBody* reply) {
  if (id == 0)
    return false;
  const Deadline deadline = NextDeadline();
  for (;;) {
    auto it = replies_.find(id);
    if (it != replies_.end()) {
      *reply = std::move(it->second);
      replies_.erase(it);
      return true;
    }
    if (failed() || !Pump(deadline))
      return false;
  }
}

bool RendererHost::WaitForPending() {
  const Deadline deadline = NextDeadline();
  while (!pending_.empty()) {
    if (failed() || !Pump(deadline))
      return false;
  }
  // Replies nobody waits for.
  replies_.clear();
  return !failed();
}

bool RendererHost::Request(channel::RequestBody body,
                           channel::ReplyBody* reply) {
  return WaitForReply(Post(std::move(body)), reply);
}

CefRefPtr<RemoteBrowser> RendererHost::CreateBrowser(
    int subframe_count,
    cefsim::MainFrame main_frame) {
  channel::ReplyBody reply;
  if (!Request(channel::CreateBrowser{subframe_count, main_frame}, &reply))
    return nullptr;
  const auto* created = std::get_if<channel::BrowserCreated>(&reply);
  if (!created) {
    Fail("the renderer answered a new browser with something else");
    return nullptr;
  }
  CefRefPtr<RemoteBrowser> browser = new RemoteBrowser(
      this, created->browser_id, created->frame_ids, main_frame);
  browsers_[created->browser_id] = browser;
  for (const auto& frame : browser->frames())
    frames_[frame->GetIdentifier()] = frame;
  return browser;
}

bool RendererHost::LoadPage(CefRefPtr<CefFrame> frame,
                            const std::u16string& url,
                            const std::vector<channel::PageScript>& scripts) {
  if (!frame)
    return Fail("no frame to load a page in");
  CefRefPtr<RemoteFrame> remote = FindFrame(frame->GetIdentifier());
  if (remote && !remote->in_renderer())
    return Fail(NotInRenderer(frame->GetIdentifier()));
  if (remote)
    remote->url_ = CefString(url);
  channel::ReplyBody reply;
  return Request(channel::LoadPage{frame->GetIdentifier(), url, scripts},
                 &reply);
}

channel::ScriptOutcome RendererHost::ExecuteJavaScript(
    CefRefPtr<CefFrame> frame,
    const std::u16string& code) {
  channel::ScriptOutcome outcome;
  if (!frame) {
    Fail("no frame to run script in");
    outcome.exception = error_;
    return outcome;
  }
  CefRefPtr<RemoteFrame> remote = FindFrame(frame->GetIdentifier());
  if (remote && !remote->in_renderer()) {
    Fail(NotInRenderer(frame->GetIdentifier()));
    outcome.exception = error_;
    return outcome;
  }
  channel::ReplyBody reply;
  if (!Request(
          channel::ExecuteJavaScript{frame->GetIdentifier(), code,
                                     CefString(frame->GetURL()).ToString16(),
                                     1},
          &reply)) {
    outcome.exception = error_;
    return outcome;
  }
  if (auto* result = std::get_if<channel::ScriptOutcome>(&reply))
    return *result;
  Fail("the renderer answered a script with something else");
  outcome.exception = error_;
  return outcome;
}

bool RendererHost::CloseBrowser(CefRefPtr<CefBrowser> browser) {
  if (!browser)
    return Fail("no browser to close");
  auto it = browsers_.find(browser->GetIdentifier());
  channel::ReplyBody reply;
  if (!Request(channel::CloseBrowser{browser->GetIdentifier()}, &reply))
    return false;
  if (it != browsers_.end())
    Forget(it->second);
  return true;
}

void RendererHost::Forget(CefRefPtr<RemoteBrowser> browser) {
  browser->valid_ = false;
  for (const auto& frame : browser->frames())
    frames_.erase(frame->GetIdentifier());
  browsers_.erase(browser->GetIdentifier());
}

bool RendererHost::GetCommandLine(std::vector<std::u16string>* argv) {
  channel::ReplyBody reply;
  if (!Request(channel::GetCommandLine(), &reply))
    return false;
  auto* command_line = std::get_if<channel::CommandLineArgv>(&reply);
  if (!command_line)
    return Fail(
        "the renderer answered for its command line with something else");
  *argv = std::move(command_line->argv);
  return true;
}

bool RendererHost::Quit() {
  channel::ReplyBody reply;
  if (!Request(channel::Quit(), &reply))
    return false;
  while (!browsers_.empty())
    Forget(browsers_.begin()->second);
  return true;
}

ExitStatus RendererHost::WaitForExit() {
  return child_.WaitForExit(options_.timeout);
}

void RendererHost::SetMessageHandler(MessageHandler handler) {
  message_handler_ = std::move(handler);
}

void RendererHost::SetReportHandler(ReportHandler handler) {
  report_handler_ = std::move(handler);
}

std::vector<ReceivedMessage> RendererHost::TakeMessages() {
  std::vector<ReceivedMessage> messages;
  messages.swap(messages_);
  return messages;
}

std::vector<RendererReport> RendererHost::TakeReports() {
  std::vector<RendererReport> reports;
  reports.swap(reports_);
  return reports;
}

bool RendererHost::SendBytes(const std::string& bytes) {
  if (!connection_)
    return false;
  connection_->Queue(bytes);
  std::string error;
  return connection_->Flush(NextDeadline(), &error) ==
         ChannelConnection::FlushStatus::kFlushed;
}

void RendererHost::CloseChannel() {
  if (connection_)
    connection_->Close();
}

CefRefPtr<RemoteFrame> RendererHost::FindFrame(int64_t id) const {
  auto it = frames_.find(id);
  return it == frames_.end() ? nullptr : it->second;
}

}  // namespace host
