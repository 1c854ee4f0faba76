// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Frame layouts. Every payload starts with its FrameType byte:
//   kHello               magic u32, version u32
//   requests             request id u32, then
//     kCreateBrowser       sub-frame count i32, main frame u8 (0 local,
//                          1 remote), file access from file URLs u8 (0, 1),
//                          (name, unique name, remote u8) per sub-frame
//     kLoadPage            frame id i64, url, script count u32,
//                          (code, url) per script
//     kExecuteJavaScript   frame id i64, code, script url, start line i32,
//                          want value u8
//     kCloseBrowser        browser id i32
//     kGetCommandLine, kQuit  nothing
//     kSendProcessMessage  frame id i64, name, argument list
//   kReply               request id u32, reply kind u8, then
//     kDone                nothing
//     kBrowserCreated      browser id i32, frame count u32, (id i64, name)
//                          per frame
//     kScriptOutcome       ok u8, exception (UTF-8), value (UTF-8)
//     kCommandLine         argument count u32, arguments
//   kProcessMessage      frame id i64, name, argument list
//   kUncaughtException   frame id i64, message, script url, line i32
//   kMessageDropped      frame id i64, name, reason (UTF-8)
//   kConsoleMessage      frame id i64, level i32, message, source, line i32
// Strings are UTF-16 unless marked UTF-8.

#include "cefsim/channel/channel.h"
#include "cefsim/channel/values.h"
#include "cefsim/channel/wire.h"
#include "cefsim/common/overloaded.h"

namespace cefsim {
namespace channel {
namespace {

// Turns the channel's frame structs into bytes and payloads back into structs, for both
// directions. An encoder visits the frame's variant, puts the type byte and the fields into a
// WireWriter, and Finish then checks the size limit and adds the header. A decoder gets the
// payload without that header, picks a reader by the type byte, and ends with CheckEnd, so that a
// payload must be used up exactly. Nothing is kept between calls, so the two directions agree only
// because each writer and its reader list the same fields in the same order and width. The numbers
// of ReplyKind travel on the wire too, so changing one changes the protocol.
enum class ReplyKind : uint8_t {
  kDone = 0,
  kBrowserCreated = 1,
  kScriptOutcome = 2,
  kCommandLine = 3,
};

// Must come before any other write of a payload, since both decoders read this byte first to
// choose how to read the rest.
void Put(WireWriter& writer, FrameType type) {
  writer.U8(static_cast<uint8_t>(type));
}

void WriteHello(WireWriter& writer, const Hello& hello) {
  Put(writer, FrameType::kHello);
  // Written low byte first, 0x48435343 goes out as 43 53 43 48, which are the letters C, S, C, H
  // in that order.
  writer.U32(kChannelMagic);
  writer.U32(hello.version);
}

// False, with |error|, for arguments that have no wire form.
bool WriteRequest(WireWriter& writer,
                  const Request& request,
                  std::string* error) {
  // The visitor's lambdas return nothing, so the one body that can fail, SendProcessMessage with
  // its CEF values, reports through this captured flag. An oversized payload is not noticed here
  // but in Finish.
  bool values_ok = true;
  std::visit(Overloaded{
                 [&](const CreateBrowser& body) {
                   Put(writer, FrameType::kCreateBrowser);
                   writer.U32(request.id);
                   writer.I32(body.subframe_count);
                   writer.U8(body.main_frame == MainFrame::kRemote ? 1 : 0);
                   writer.U8(body.allow_file_access_from_file_urls ? 1 : 0);
                   // subframe_count alone decides how many entries go out, because the reader
                   // takes exactly that many. Shorter vectors are padded and surplus entries are
                   // left out: with a count of 3 and the single name "a", the names sent are "a",
                   // "" and "".
                   for (int32_t i = 0; i < body.subframe_count; ++i) {
                     const size_t index = static_cast<size_t>(i);
                     // Writes the name and then the unique name of the same sub-frame, so the
                     // entries are interleaved per frame as ReadRequest expects, not one whole
                     // vector after the other.
                     for (const auto* names :
                          {&body.subframe_names, &body.subframe_unique_names}) {
                       writer.String16(index < names->size()
                                           ? (*names)[index]
                                           : std::u16string());
                     }
                     // The bounds test has to come first, as the vector may be shorter than the
                     // count; a sub-frame without an entry is sent as 0, local.
                     writer.U8(index < body.remote_subframes.size() &&
                                       body.remote_subframes[index]
                                   ? 1
                                   : 0);
                   }
                 },
                 [&](const LoadPage& body) {
                   Put(writer, FrameType::kLoadPage);
                   writer.U32(request.id);
                   writer.I64(body.frame_id);
                   writer.String16(body.url);
                   // The count precedes the scripts because nothing marks the end of the list;
                   // ReadScripts depends on it.
                   writer.U32(static_cast<uint32_t>(body.scripts.size()));
                   for (const PageScript& script : body.scripts) {
                     writer.String16(script.code);
                     writer.String16(script.url);
                   }
                 },
                 [&](const ExecuteJavaScript& body) {
                   Put(writer, FrameType::kExecuteJavaScript);
                   writer.U32(request.id);
                   writer.I64(body.frame_id);
                   writer.String16(body.code);
                   writer.String16(body.script_url);
                   writer.I32(body.start_line);
                   writer.U8(body.want_value ? 1 : 0);
                 },
                 [&](const CloseBrowser& body) {
                   Put(writer, FrameType::kCloseBrowser);
                   writer.U32(request.id);
                   writer.I32(body.browser_id);
                 },
                 [&](const GetCommandLine&) {
                   Put(writer, FrameType::kGetCommandLine);
                   writer.U32(request.id);
                 },
                 [&](const Quit&) {
                   Put(writer, FrameType::kQuit);
                   writer.U32(request.id);
                 },
                 [&](const SendProcessMessage& body) {
                   // After the request id this has the same fields as a renderer's
                   // kProcessMessage, which lets ReadRequest hand the rest to ReadProcessMessage.
                   // A change to one layout has to be made in the other as well.
                   Put(writer, FrameType::kSendProcessMessage);
                   writer.U32(request.id);
                   writer.I64(body.frame_id);
                   writer.String16(body.message->GetName().ToString16());
                   values_ok = WriteList(
                       writer, body.message->GetArgumentList(), error);
                 },
             },
             request.body);
  return values_ok;
}

// All replies share one frame type, so a kind byte after the request id tells ReadReply which body
// follows. There is no failure result, unlike WriteRequest, because no reply body holds CEF
// values; only the size can be refused, later, in Finish.
void WriteReply(WireWriter& writer, const Reply& reply) {
  Put(writer, FrameType::kReply);
  writer.U32(reply.request_id);
  std::visit(Overloaded{
                 [&](const Done&) {
                   writer.U8(static_cast<uint8_t>(ReplyKind::kDone));
                 },
                 [&](const BrowserCreated& body) {
                   writer.U8(static_cast<uint8_t>(ReplyKind::kBrowserCreated));
                   writer.I32(body.browser_id);
                   writer.U32(static_cast<uint32_t>(body.frames.size()));
                   for (const CreatedFrame& frame : body.frames) {
                     writer.I64(frame.id);
                     writer.String16(frame.name);
                   }
                 },
                 [&](const ScriptOutcome& body) {
                   writer.U8(static_cast<uint8_t>(ReplyKind::kScriptOutcome));
                   writer.U8(body.ok ? 1 : 0);
                   writer.Utf8(body.exception);
                   writer.Utf8(body.value);
                 },
                 [&](const CommandLineArgv& body) {
                   writer.U8(static_cast<uint8_t>(ReplyKind::kCommandLine));
                   writer.U32(static_cast<uint32_t>(body.argv.size()));
                   for (const std::u16string& argument : body.argv)
                     writer.String16(argument);
                 },
             },
             reply.body);
}

// The last step of both encoders, to be called once everything is written, as the header needs the
// final payload size. On overflow it sets the error and leaves the output string as it was; on
// success it replaces the string's old content.
bool Finish(WireWriter& writer, std::string* bytes, std::string* error) {
  if (writer.overflowed()) {
    *error =
        "a frame larger than " + std::to_string(kMaxPayloadSize) + " bytes";
    return false;
  }
  const std::string& payload = writer.payload();
  const uint32_t size = static_cast<uint32_t>(payload.size());
  bytes->clear();
  bytes->reserve(kHeaderSize + payload.size());
  // Low byte first, the order PayloadSize reads back: a payload of 300 bytes (0x12C) gets the
  // header 2C 01 00 00. The header's own 4 bytes are not counted in the size.
  for (size_t i = 0; i < kHeaderSize; ++i)
    bytes->push_back(static_cast<char>((size >> (8 * i)) & 0xff));
  bytes->append(payload);
  return true;
}

// Sets the error text and returns the status together, so that a reader can give up in a single
// return statement.
DecodeStatus Malformed(std::string* error, const std::string& reason) {
  *error = "malformed frame: " + reason;
  return DecodeStatus::kMalformed;
}

// The version is handed on without being compared with kProtocolVersion, so a decoded hello does
// not mean that both sides speak the same version; that comparison is left to the caller.
DecodeStatus ReadHello(WireReader& reader, Hello* hello, std::string* error) {
  uint32_t magic = 0;
  if (!reader.U32(&magic) || !reader.U32(&hello->version))
    return Malformed(error, "a short hello");
  if (magic != kChannelMagic)
    return Malformed(error, "a hello without the channel's magic number");
  return DecodeStatus::kDecoded;
}

DecodeStatus ReadScripts(WireReader& reader,
                         std::vector<PageScript>* scripts,
                         std::string* error) {
  // The count is checked against the bytes left before the vector is resized, so a false count
  // cannot ask for more entries than the payload could hold. With 20 bytes left, 20 / 8 allows 2
  // scripts, and a count of 3 is refused at once. A count of 0 is valid and gives an empty list.
  uint32_t count = 0;
  // Each script takes at least its two unit counts.
  if (!reader.U32(&count) || count > reader.remaining() / 8)
    return Malformed(error, "a script list that runs past the frame");
  scripts->resize(count);
  for (PageScript& script : *scripts) {
    if (!reader.String16(&script.code) || !reader.String16(&script.url))
      return Malformed(error, "a page script that runs past the frame");
  }
  return DecodeStatus::kDecoded;
}

// Declared ahead of its definition because ReadRequest uses it for kSendProcessMessage.
DecodeStatus ReadProcessMessage(WireReader& reader,
                                ProcessMessage* sent,
                                std::string* error);

// Reads the id before looking at the type, so an unknown type with fewer than 4 bytes after it
// counts as malformed, not as unknown. Each case fills a local body and moves it into the request
// only when its reads have succeeded. After a failure the request therefore still holds the
// variant's first alternative, a default CreateBrowser, and the status must be checked before the
// body is used.
DecodeStatus ReadRequest(WireReader& reader,
                         FrameType type,
                         Request* request,
                         std::string* error) {
  if (!reader.U32(&request->id))
    return Malformed(error, "a request without its id");
  switch (type) {
    case FrameType::kCreateBrowser: {
      CreateBrowser body;
      uint8_t main_frame = 0;
      uint8_t file_access = 0;
      if (!reader.I32(&body.subframe_count) || !reader.U8(&main_frame) ||
          !reader.U8(&file_access)) {
        return Malformed(error, "a short browser request");
      }
      // Checked before the loop below, which trusts the count as its bound; the field is signed on
      // the wire, so negative values have to be refused too.
      if (body.subframe_count < 0 || body.subframe_count > kMaxSubframes) {
        return Malformed(error, "a sub-frame count of " +
                                    std::to_string(body.subframe_count) +
                                    " (0 to " + std::to_string(kMaxSubframes) +
                                    " allowed)");
      }
      // Flags are held to exactly 0 or 1 rather than treating every nonzero byte as true, so a
      // reader that has lost its place in the fields is more likely to be noticed.
      if (main_frame > 1) {
        return Malformed(error, "a main frame flag of " +
                                    std::to_string(main_frame) +
                                    " (0 local or 1 remote allowed)");
      }
      if (file_access > 1) {
        return Malformed(error, "a file access flag of " +
                                    std::to_string(file_access) +
                                    " (0 or 1 allowed)");
      }
      body.main_frame =
          main_frame == 1 ? MainFrame::kRemote : MainFrame::kLocal;
      body.allow_file_access_from_file_urls = file_access == 1;
      // A render process has a browser only for frames it runs.
      if (body.main_frame == MainFrame::kRemote && body.subframe_count == 0)
        return Malformed(error, "a remote main frame without sub-frames");
      // Starts true for a local main frame, which is enough by itself. With a remote main frame at
      // least one sub-frame must be local: remote flags 1, 0 pass, while 1, 1 leave this false and
      // the request is refused after the loop.
      bool any_local = body.main_frame == MainFrame::kLocal;
      for (int32_t i = 0; i < body.subframe_count; ++i) {
        std::u16string name;
        std::u16string unique_name;
        uint8_t remote = 0;
        if (!reader.String16(&name) || !reader.String16(&unique_name))
          return Malformed(error, "a sub-frame name that runs past the frame");
        if (!reader.U8(&remote))
          return Malformed(error, "a sub-frame without its remote flag");
        if (remote > 1) {
          return Malformed(error, "a sub-frame remote flag of " +
                                      std::to_string(remote) +
                                      " (0 local or 1 remote allowed)");
        }
        any_local = any_local || remote == 0;
        // The three vectors grow together, so in a decoded request each has exactly subframe_count
        // entries and one index serves them all. The padding for missing entries was already added
        // by WriteRequest.
        body.subframe_names.push_back(std::move(name));
        body.subframe_unique_names.push_back(std::move(unique_name));
        body.remote_subframes.push_back(remote == 1);
      }
      // A render process has a browser only for frames it runs.
      if (!any_local)
        return Malformed(error, "a browser without a local frame");
      request->body = std::move(body);
      return DecodeStatus::kDecoded;
    }
    case FrameType::kLoadPage: {
      LoadPage body;
      if (!reader.I64(&body.frame_id) || !reader.String16(&body.url))
        return Malformed(error, "a short page request");
      // ReadScripts has set the error text by the time it fails, so its status is passed on
      // unchanged.
      const DecodeStatus status = ReadScripts(reader, &body.scripts, error);
      if (status != DecodeStatus::kDecoded)
        return status;
      request->body = std::move(body);
      return DecodeStatus::kDecoded;
    }
    case FrameType::kExecuteJavaScript: {
      ExecuteJavaScript body;
      uint8_t want_value = 0;
      if (!reader.I64(&body.frame_id) || !reader.String16(&body.code) ||
          !reader.String16(&body.script_url) || !reader.I32(&body.start_line) ||
          !reader.U8(&want_value)) {
        return Malformed(error, "a short script request");
      }
      // Tested after the reads above, as the flag is the last field and means nothing until all of
      // them have succeeded.
      if (want_value > 1)
        return Malformed(error, "a script request's value flag is not 0 or 1");
      body.want_value = want_value == 1;
      request->body = std::move(body);
      return DecodeStatus::kDecoded;
    }
    case FrameType::kCloseBrowser: {
      CloseBrowser body;
      if (!reader.I32(&body.browser_id))
        return Malformed(error, "a short close request");
      request->body = body;
      return DecodeStatus::kDecoded;
    }
    // This request and kQuit have no fields beyond the id; any extra bytes are caught by CheckEnd
    // in DecodeHostFrame.
    case FrameType::kGetCommandLine:
      request->body = GetCommandLine();
      return DecodeStatus::kDecoded;
    case FrameType::kQuit:
      request->body = Quit();
      return DecodeStatus::kDecoded;
    case FrameType::kSendProcessMessage: {
      // Read through the renderer's struct because the fields are the same, then repacked as the
      // host's request type.
      ProcessMessage sent;
      const DecodeStatus status = ReadProcessMessage(reader, &sent, error);
      if (status != DecodeStatus::kDecoded)
        return status;
      request->body = SendProcessMessage{sent.frame_id, sent.message};
      return DecodeStatus::kDecoded;
    }
    // Reached by numbers outside the enum and also by the renderer's own frame types, such as
    // kReply, which a host may not send. A hello does not get here, since DecodeHostFrame handles
    // it first.
    default:
      break;
  }
  *error = "unknown request type " + std::to_string(static_cast<int>(type));
  return DecodeStatus::kUnknownType;
}

DecodeStatus ReadReply(WireReader& reader, Reply* reply, std::string* error) {
  uint8_t kind = 0;
  if (!reader.U32(&reply->request_id) || !reader.U8(&kind))
    return Malformed(error, "a short reply");
  // There is no default case: a byte that matches none of the kinds falls out of the switch to the
  // final return, which reports its number.
  switch (static_cast<ReplyKind>(kind)) {
    case ReplyKind::kDone:
      reply->body = Done();
      return DecodeStatus::kDecoded;
    case ReplyKind::kBrowserCreated: {
      BrowserCreated body;
      // A count of 0 is refused because the main frame is listed even when it is remote. The upper
      // bound is 8 bytes of id plus 4 of unit count per frame: with 30 bytes left, 30 / 12 allows
      // at most 2 frames.
      uint32_t count = 0;
      // Each frame takes at least its id and its name's unit count.
      if (!reader.I32(&body.browser_id) || !reader.U32(&count) || count == 0 ||
          count > reader.remaining() / 12) {
        return Malformed(error, "a browser reply without its frames");
      }
      body.frames.resize(count);
      for (CreatedFrame& frame : body.frames) {
        if (!reader.I64(&frame.id) || !reader.String16(&frame.name))
          return Malformed(error, "a frame that runs past the reply");
      }
      reply->body = std::move(body);
      return DecodeStatus::kDecoded;
    }
    case ReplyKind::kScriptOutcome: {
      ScriptOutcome body;
      // The || chain reads the flag before it tests it, and a value above 1 stops the chain before
      // the two texts are read.
      uint8_t ok = 0;
      if (!reader.U8(&ok) || ok > 1 || !reader.Utf8(&body.exception) ||
          !reader.Utf8(&body.value)) {
        return Malformed(error, "a short script outcome");
      }
      body.ok = ok == 1;
      reply->body = std::move(body);
      return DecodeStatus::kDecoded;
    }
    case ReplyKind::kCommandLine: {
      CommandLineArgv body;
      // An argument takes at least the 4 bytes of its unit count, hence the division by 4 before
      // the resize. An empty argument list is accepted.
      uint32_t count = 0;
      if (!reader.U32(&count) || count > reader.remaining() / 4)
        return Malformed(error, "a command line that runs past the frame");
      body.argv.resize(count);
      for (std::u16string& argument : body.argv) {
        if (!reader.String16(&argument))
          return Malformed(error, "an argument that runs past the frame");
      }
      reply->body = std::move(body);
      return DecodeStatus::kDecoded;
    }
  }
  return Malformed(error, "unknown reply kind " + std::to_string(kind));
}

// Serves both directions: a renderer's kProcessMessage and the part of a host's
// kSendProcessMessage after its request id. The message is created first and its own argument list
// is then filled in place, so after a failure the message may already exist with only some of its
// arguments.
DecodeStatus ReadProcessMessage(WireReader& reader,
                                ProcessMessage* sent,
                                std::string* error) {
  std::u16string name;
  if (!reader.I64(&sent->frame_id) || !reader.String16(&name))
    return Malformed(error, "a short process message");
  sent->message = CefProcessMessage::Create(CefString(name));
  // Kept apart from the caller's error so that Malformed can put its prefix before the reason that
  // ReadListInto gives.
  std::string reason;
  if (!ReadListInto(reader, sent->message->GetArgumentList(), &reason))
    return Malformed(error, reason);
  return DecodeStatus::kDecoded;
}

// Complains only about frames that were read successfully, so an earlier and more precise error is
// not overwritten. For example, a kQuit payload is 5 bytes, type and id; one of 7 bytes is refused
// with "2 bytes after the last field".
DecodeStatus CheckEnd(WireReader& reader,
                      DecodeStatus status,
                      std::string* error) {
  if (status == DecodeStatus::kDecoded && !reader.at_end()) {
    return Malformed(error, std::to_string(reader.remaining()) +
                                " bytes after the last field");
  }
  return status;
}

}  // namespace

// The layout of kLoadPage above: type, request id, frame id, url, count.
size_t LoadPageBaseSize(const std::u16string& url) {
  // Must be kept in step with the kLoadPage branch of WriteRequest. A URL of 3 units gives 1 + 4 +
  // 8 + (4 + 6) + 4 = 27 bytes, the frame's 4-byte header not included.
  return 1 + 4 + 8 + (4 + 2 * url.size()) + 4;
}

// Two strings, each a 4-byte count and 2 bytes per UTF-16 unit: code of 10 units with a URL of 3
// takes 24 + 10 = 34 bytes. Both strings empty give 8, the minimum that ReadScripts divides by.
// The sum of these and LoadPageBaseSize is the exact payload size.
size_t PageScriptSize(const PageScript& script) {
  return (4 + 2 * script.code.size()) + (4 + 2 * script.url.size());
}

bool EncodeHostFrame(const HostFrame& frame,
                     std::string* bytes,
                     std::string* error) {
  WireWriter writer(kMaxPayloadSize);
  bool values_ok = true;
  std::visit(Overloaded{
                 [&](const Hello& hello) { WriteHello(writer, hello); },
                 [&](const Request& request) {
                   values_ok = WriteRequest(writer, request, error);
                 },
             },
             frame);
  // If the values had no wire form, Finish is skipped, so the error from WriteList stays in place
  // and no header is built for a half-written payload.
  return values_ok && Finish(writer, bytes, error);
}

bool EncodeRendererFrame(const RendererFrame& frame,
                         std::string* bytes,
                         std::string* error) {
  WireWriter writer(kMaxPayloadSize);
  // Only a ProcessMessage can clear this, as it is the one renderer frame that carries CEF values;
  // the others can fail only by size.
  bool values_ok = true;
  std::visit(Overloaded{
                 [&](const Hello& hello) { WriteHello(writer, hello); },
                 [&](const Reply& reply) { WriteReply(writer, reply); },
                 [&](const ProcessMessage& sent) {
                   Put(writer, FrameType::kProcessMessage);
                   writer.I64(sent.frame_id);
                   writer.String16(sent.message->GetName().ToString16());
                   values_ok = WriteList(
                       writer, sent.message->GetArgumentList(), error);
                 },
                 [&](const UncaughtException& report) {
                   Put(writer, FrameType::kUncaughtException);
                   writer.I64(report.frame_id);
                   writer.String16(report.message);
                   writer.String16(report.script_url);
                   writer.I32(report.line);
                 },
                 [&](const MessageDropped& report) {
                   Put(writer, FrameType::kMessageDropped);
                   writer.I64(report.frame_id);
                   writer.String16(report.name);
                   writer.Utf8(report.reason);
                 },
                 [&](const ConsoleMessage& report) {
                   Put(writer, FrameType::kConsoleMessage);
                   writer.I64(report.frame_id);
                   // The level goes out as it is given. The range is checked on the receiving
                   // side, where DecodeRendererFrame refuses a level outside DEBUG to ERROR.
                   writer.I32(report.level);
                   writer.String16(report.message);
                   writer.String16(report.source);
                   writer.I32(report.line);
                 },
             },
             frame);
  return values_ok && Finish(writer, bytes, error);
}

// Reverses the loop in Finish: 2C 01 00 00 gives 0x2C + (0x01 << 8) = 44 + 256 = 300. Each byte is
// widened to unsigned before its shift, because a plain uint8_t would become a signed int, which a
// high top byte shifted by 24 does not fit. The result is whatever the header announces, up to
// 0xFFFFFFFF, and is not compared with kMaxPayloadSize here.
uint32_t PayloadSize(const uint8_t header[kHeaderSize]) {
  return static_cast<uint32_t>(header[0]) |
         static_cast<uint32_t>(header[1]) << 8 |
         static_cast<uint32_t>(header[2]) << 16 |
         static_cast<uint32_t>(header[3]) << 24;
}

// Takes the payload alone, with the header already removed. The output frame is meaningful only
// when the status is kDecoded, although some failures write to it as well.
DecodeStatus DecodeHostFrame(const uint8_t* payload,
                             size_t size,
                             HostFrame* frame,
                             std::string* error) {
  WireReader reader(payload, size);
  uint8_t type = 0;
  if (!reader.U8(&type))
    return Malformed(error, "an empty frame");
  // Handled apart from the requests because a hello has no request id, which ReadRequest would try
  // to read first.
  if (static_cast<FrameType>(type) == FrameType::kHello) {
    Hello hello;
    // ReadHello runs to its end before CheckEnd's body starts, since it is an argument of that
    // call, so CheckEnd sees the reader behind the last field.
    const DecodeStatus status =
        CheckEnd(reader, ReadHello(reader, &hello, error), error);
    *frame = hello;
    return status;
  }
  Request request;
  const DecodeStatus status =
      ReadRequest(reader, static_cast<FrameType>(type), &request, error);
  // An unknown type leaves the output frame untouched. A malformed request is still stored, with
  // its id if the payload was long enough to hold one, so the caller can tell which request
  // failed.
  if (status == DecodeStatus::kUnknownType)
    return status;
  *frame = std::move(request);
  return CheckEnd(reader, status, error);
}

DecodeStatus DecodeRendererFrame(const uint8_t* payload,
                                 size_t size,
                                 RendererFrame* frame,
                                 std::string* error) {
  WireReader reader(payload, size);
  uint8_t type = 0;
  if (!reader.U8(&type))
    return Malformed(error, "an empty frame");
  // Each case leaves its outcome here instead of returning, so that all known types share the one
  // CheckEnd at the bottom. The output frame is set even when a case fails, possibly with only its
  // first fields read.
  DecodeStatus status = DecodeStatus::kDecoded;
  switch (static_cast<FrameType>(type)) {
    case FrameType::kHello: {
      Hello hello;
      status = ReadHello(reader, &hello, error);
      *frame = hello;
      break;
    }
    case FrameType::kReply: {
      Reply reply;
      status = ReadReply(reader, &reply, error);
      *frame = std::move(reply);
      break;
    }
    case FrameType::kProcessMessage: {
      ProcessMessage sent;
      status = ReadProcessMessage(reader, &sent, error);
      *frame = std::move(sent);
      break;
    }
    case FrameType::kUncaughtException: {
      UncaughtException report;
      // The || chain reads the fields in wire order and stops at the first one that does not fit,
      // so the order of these calls is part of the format.
      if (!reader.I64(&report.frame_id) || !reader.String16(&report.message) ||
          !reader.String16(&report.script_url) || !reader.I32(&report.line)) {
        status = Malformed(error, "a short exception report");
      }
      *frame = std::move(report);
      break;
    }
    case FrameType::kMessageDropped: {
      MessageDropped report;
      if (!reader.I64(&report.frame_id) || !reader.String16(&report.name) ||
          !reader.Utf8(&report.reason)) {
        status = Malformed(error, "a short drop report");
      }
      *frame = std::move(report);
      break;
    }
    case FrameType::kConsoleMessage: {
      ConsoleMessage report;
      // The level is tested in the else branch, after all five fields have been read, so that a
      // cut-off message is reported as short and not as one with a bad level.
      if (!reader.I64(&report.frame_id) || !reader.I32(&report.level) ||
          !reader.String16(&report.message) ||
          !reader.String16(&report.source) || !reader.I32(&report.line)) {
        status = Malformed(error, "a short console message");
      } else if (report.level < LOGSEVERITY_DEBUG ||
                 report.level > LOGSEVERITY_ERROR) {
        // A page's console has these four levels only.
        status =
            Malformed(error, "console level " + std::to_string(report.level) +
                                 " is none of a page's");
      }
      *frame = std::move(report);
      break;
    }
    // The host's request types end up here too, as a renderer may not send them. Returning
    // directly skips CheckEnd, because the fields of an unknown type were never read, and leaves
    // the output frame untouched.
    default:
      *error = "unknown frame type " + std::to_string(type);
      return DecodeStatus::kUnknownType;
  }
  return CheckEnd(reader, status, error);
}

}  // namespace channel
}  // namespace cefsim
