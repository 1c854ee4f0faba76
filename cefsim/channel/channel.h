// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The channel between a host (the browser process's side) and a stand-in
// render process, in the spirit of CEF's --mojo-platform-channel-handle: a
// stream socket that the host opens and the renderer inherits.
//
// Frames: a 4-byte little-endian payload size, then the payload, at most
// kMaxPayloadSize bytes. A payload starts with its FrameType byte. Fields are
// little-endian integers; doubles travel as their IEEE-754 bits; strings as a
// 4-byte unit count and their UTF-16 units, except in CEF values, which keep
// strings and keys in UTF-8 (a byte count, then the bytes) as base::Value
// does; CEF values as a CefValueType byte and their content, lists and
// dictionaries with an entry count first. Both
// sides open with a hello that carries kChannelMagic and the version.
#ifndef CEFSIM_CHANNEL_CHANNEL_H_
#define CEFSIM_CHANNEL_CHANNEL_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "cefsim/common/frame_tree.h"
#include "include/cef_process_message.h"

namespace cefsim {
namespace channel {

// The renderer's switch that names the inherited socket's descriptor.
constexpr char kChannelFdSwitch[] = "cefsim-channel-fd";

constexpr uint32_t kChannelMagic = 0x48435343;  // "CSCH"
constexpr uint32_t kProtocolVersion = 9;
constexpr size_t kHeaderSize = 4;
// What Mojo carries in one message: content sets its limit to 128 MiB
// (content/app/mojo/mojo_init.cc, kMaximumMojoMessageSize).
constexpr uint32_t kMaxPayloadSize = 128u << 20;
// Lists and dictionaries nested deeper than this have no wire form; the
// renderer cuts script arrays off well before it.
constexpr int kMaxValueDepth = 250;
// Blink's limit on a page's sub-frames (Page::MaxNumberOfFrames, page.cc).
constexpr int32_t kMaxSubframes = 1000;
// Texts in reports and script outcomes are cut to this many UTF-16 units.
constexpr size_t kMaxReportUnits = 16 * 1024;

// The renderer's exit codes besides CEF's own.
constexpr int kExitQuit = 0;
constexpr int kExitHostLost = 3;    // The channel closed or broke.
constexpr int kExitBadInput = 4;    // Something the renderer cannot read.
constexpr int kExitBadChannel = 5;  // The channel switch names no socket.

enum class FrameType : uint8_t {
  kHello = 1,
  // Requests, host to renderer; each is answered by one kReply.
  kCreateBrowser = 2,
  kLoadPage = 3,
  kExecuteJavaScript = 4,
  kCloseBrowser = 5,
  kGetCommandLine = 6,
  kQuit = 7,
  kSendProcessMessage = 8,
  // Renderer to host.
  kReply = 32,
  kProcessMessage = 33,
  kUncaughtException = 34,
  kMessageDropped = 35,
  kConsoleMessage = 36,
};

struct Hello {
  uint32_t version = kProtocolVersion;
};

// A browser with a main frame and |subframe_count| sub-frames. With
// MainFrame::kRemote the renderer plays a cross-site sub-frame's process:
// the main frame is elsewhere and the sub-frames, at least one, are here.
// |allow_file_access_from_file_urls| is the browser's WebPreferences field,
// which Chromium's browser process sets from its own command line.
struct CreateBrowser {
  int32_t subframe_count = 0;
  MainFrame main_frame = MainFrame::kLocal;
  bool allow_file_access_from_file_urls = false;
  // Each sub-frame's iframe name attribute and Blink's unique name, which
  // the browser process hands a frame's renderer, in document order; one
  // missing travels as "".
  std::vector<std::u16string> subframe_names;
  std::vector<std::u16string> subframe_unique_names;
  // Which sub-frames run in another render process (a cross-site frame's
  // proxy, Blink's RemoteFrame); one missing is local.
  std::vector<bool> remote_subframes;
};

struct PageScript {
  std::u16string code;
  std::u16string url;
};

// Loads a page into a frame: a new script context (the frame's old one is
// released), the extensions, OnContextCreated, then |scripts| in order.
struct LoadPage {
  int64_t frame_id = 0;
  std::u16string url;
  std::vector<PageScript> scripts;
};

// As CefFrame::ExecuteJavaScript, which never looks at the script's
// result. Only a host's test asks for its text (|want_value|): making it
// runs page code (toString), which CEF never does.
struct ExecuteJavaScript {
  int64_t frame_id = 0;
  std::u16string code;
  std::u16string script_url;
  int32_t start_line = 1;
  bool want_value = false;
};

struct CloseBrowser {
  int32_t browser_id = 0;
};

struct GetCommandLine {};
struct Quit {};

// CefFrame::SendProcessMessage(PID_RENDERER, ...) of the browser process,
// for the render process handler's OnProcessMessageReceived.
struct SendProcessMessage {
  int64_t frame_id = 0;
  CefRefPtr<CefProcessMessage> message;
};

using RequestBody = std::variant<CreateBrowser,
                                 LoadPage,
                                 ExecuteJavaScript,
                                 CloseBrowser,
                                 GetCommandLine,
                                 Quit,
                                 SendProcessMessage>;

struct Request {
  uint32_t id = 0;  // Chosen by the host, echoed in the reply.
  RequestBody body;
};

// The reply to LoadPage, CloseBrowser and Quit.
struct Done {};

// A frame as the renderer made it. The host names frames as the renderer
// does by taking the name from here.
struct CreatedFrame {
  int64_t id = 0;
  std::u16string name;
};

struct BrowserCreated {
  int32_t browser_id = 0;
  // The main frame first, also when it is remote: the browser process knows
  // it by its id.
  std::vector<CreatedFrame> frames;
};

// The reply to ExecuteJavaScript; texts in UTF-8, cut to kMaxReportUnits.
// |value| is String(result), and only when the request wanted it.
struct ScriptOutcome {
  bool ok = false;
  std::string exception;
  std::string value;
};

// The reply to GetCommandLine: the argv after OnBeforeCommandLineProcessing.
struct CommandLineArgv {
  std::vector<std::u16string> argv;
};

using ReplyBody =
    std::variant<Done, BrowserCreated, ScriptOutcome, CommandLineArgv>;

struct Reply {
  uint32_t request_id = 0;
  ReplyBody body;
};

// A message that a frame sent to the browser process.
struct ProcessMessage {
  int64_t frame_id = 0;  // The frame it was sent through.
  CefRefPtr<CefProcessMessage> message;
};

// An exception that no script caught, as the console message CEF sends.
struct UncaughtException {
  int64_t frame_id = 0;
  std::u16string message;
  std::u16string script_url;
  int32_t line = 0;
};

// A message to the browser process that the channel cannot carry.
struct MessageDropped {
  int64_t frame_id = 0;
  std::u16string name;
  std::string reason;
};

// What a page wrote to its console, for CefDisplayHandler::OnConsoleMessage;
// texts cut to kMaxReportUnits.
struct ConsoleMessage {
  int64_t frame_id = 0;
  int32_t level = LOGSEVERITY_INFO;  // cef_log_severity_t: DEBUG to ERROR.
  std::u16string message;
  std::u16string source;
  int32_t line = 0;
};

using HostFrame = std::variant<Hello, Request>;
using RendererFrame = std::variant<Hello,
                                   Reply,
                                   ProcessMessage,
                                   UncaughtException,
                                   MessageDropped,
                                   ConsoleMessage>;

// The whole frame, header included, into |bytes|. False, with |error| set and
// |bytes| unspecified, when it has no wire form: a payload over
// kMaxPayloadSize, values nested deeper than kMaxValueDepth or of no type.
bool EncodeHostFrame(const HostFrame& frame,
                     std::string* bytes,
                     std::string* error);
bool EncodeRendererFrame(const RendererFrame& frame,
                         std::string* bytes,
                         std::string* error);

// What a LoadPage request takes of a payload: without its scripts, and each
// script. A host fits a page's scripts into kMaxPayloadSize with them.
size_t LoadPageBaseSize(const std::u16string& url);
size_t PageScriptSize(const PageScript& script);

// The payload size that a header announces.
uint32_t PayloadSize(const uint8_t header[kHeaderSize]);

enum class DecodeStatus {
  kDecoded,
  kUnknownType,  // A frame type this side does not take.
  kMalformed,    // Fields that run past the payload, stop short of its end
                 // or hold values out of range.
};

// Decodes one payload; reads nothing outside [payload, payload + size).
DecodeStatus DecodeHostFrame(const uint8_t* payload,
                             size_t size,
                             HostFrame* frame,
                             std::string* error);
DecodeStatus DecodeRendererFrame(const uint8_t* payload,
                                 size_t size,
                                 RendererFrame* frame,
                                 std::string* error);

}  // namespace channel
}  // namespace cefsim

#endif  // CEFSIM_CHANNEL_CHANNEL_H_
