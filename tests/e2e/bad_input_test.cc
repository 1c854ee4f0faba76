// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// What the host side may send that the renderer cannot read: each ends the
// renderer with exit code 4 and one line on standard error, never a crash,
// a hang or a read past the frame.
#include <algorithm>
#include <string>
#include <vector>

#include "cefsim/host/child_process.h"
#include "tests/e2e/renderer_fixture.h"

namespace e2e {
namespace {

namespace channel = cefsim::channel;

// The four-byte length that starts a frame, lowest byte first whatever the machine's own byte
// order: 100 gives 64 00 00 00 in hexadecimal. It can state a length that does not match what
// follows, which most of the damaged frames rely on.
std::string Header(uint32_t size) {
  std::string bytes;
  for (int i = 0; i < 4; ++i)
    bytes.push_back(static_cast<char>((size >> (8 * i)) & 0xff));
  return bytes;
}

// A whole frame around |payload|.
std::string Framed(const std::string& payload) {
  // The length counts the payload alone, without its own four bytes.
  return Header(static_cast<uint32_t>(payload.size())) + payload;
}

// Returns the whole frame, length header included, so callers that alter the payload drop the
// first four bytes and frame it again. A failed encoding is recorded as a test failure, but the
// function still returns.
std::string Encoded(const channel::HostFrame& frame) {
  std::string bytes;
  std::string error;
  EXPECT_TRUE(channel::EncodeHostFrame(frame, &bytes, &error)) << error;
  return bytes;
}

// The fixed id 7 will do, since these tests look at how the renderer exits and match no reply to a
// request.
std::string Request(channel::RequestBody body) {
  return Encoded(channel::Request{7, std::move(body)});
}

struct BadInput {
  const char* label;
  std::string bytes;
  // Needed for input that stops short: while the channel is open, the missing bytes could still
  // arrive, and only its end shows that they will not.
  bool close_after;  // The host goes away right after sending.
  // Not owned. A caller may pass c_str() of a temporary string, which lives until the end of the
  // full expression and so through the call to ExpectRejected.
  const char* reason;
};

// Sends the bytes as they are, past the host library's own encoding and checks, then judges the
// renderer by its exit and its standard error. The renderer is gone afterwards, so a caller needs
// a new one for each input.
void ExpectRejected(host::RendererHost& renderer, const BadInput& input) {
  ASSERT_TRUE(renderer.session_for_testing().SendRawBytes(input.bytes))
      << renderer.error();
  if (input.close_after)
    renderer.session_for_testing().CloseChannel();
  const host::ExitStatus status = renderer.WaitForExit();
  // A crash by signal fails here, and a renderer that hangs fails on the next line, so the two can
  // be told apart.
  EXPECT_TRUE(status.exited) << "signal " << status.signal;
  EXPECT_FALSE(status.timed_out);
  EXPECT_EQ(status.code, channel::kExitBadInput);
  const std::string errors = renderer.StandardError();
  // Searching backwards from position 0 can match only at the start, so this asks whether the
  // output begins with the prefix. Together with the single newline counted below, it holds the
  // output to one line.
  EXPECT_EQ(errors.rfind("cefsim renderer: ", 0), 0u) << errors;
  EXPECT_NE(errors.find(input.reason), std::string::npos) << errors;
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}

class BadInputTest : public RendererTest {};

TEST_F(BadInputTest, RequestsThatCannotBeReadEndTheRenderer) {
  // These two start out well formed. The rows below damage copies of them, so that just one thing
  // is wrong with each.
  const std::string quit = Request(channel::Quit());
  const std::string page = Request(channel::LoadPage{1, u"u", {}});
  // A page request whose URL claims more units than the frame holds.
  std::string long_url = page.substr(4);
  // The URL's length follows the type (1 byte), the request id (4) and the frame id (8), so it
  // starts at offset 13 of the payload. It now claims 1000 units where one was sent, while the
  // frame's own length stays right, so the fault shows only when the fields are read.
  long_url.replace(1 + 4 + 8, 4, Header(1000));
  // Strings with zero bytes are given their length, as a plain literal would end at the first
  // zero. The type is the payload's first byte: 0x63 is the 99 and 0x20 the 32 in the expected
  // messages.
  const BadInput inputs[] = {
      {"oversized frame", Header(0xFFFFFFFFu), false, "oversized frame"},
      {"just over the limit", Header(channel::kMaxPayloadSize + 1), false,
       "oversized frame"},
      {"truncated header", std::string("\x05\x00", 2), true, "truncated frame"},
      {"truncated payload", Header(100) + std::string(10, '\x02'), true,
       "truncated frame"},
      {"empty payload", Header(0), false, "an empty frame"},
      {"unknown request", Framed(std::string("\x63\x01\x00\x00\x00", 5)), false,
       "unknown request type 99"},
      {"reply sent to the renderer",
       Framed(std::string("\x20\x01\x00\x00\x00\x00", 6)), false,
       "unknown request type 32"},
      {"request without its id", Framed("\x07"), false,
       "a request without its id"},
      {"string past the frame", Framed(long_url), false, "malformed frame"},
      {"bytes after the last field", Framed(quit.substr(4) + "x"), false,
       "1 bytes after the last field"},
      {"huge sub-frame count", Request(channel::CreateBrowser{1000000}), false,
       "a sub-frame count of 1000000"},
      {"negative sub-frame count", Request(channel::CreateBrowser{-1}), false,
       "a sub-frame count of -1"},
      {"remote main frame without sub-frames",
       Request(channel::CreateBrowser{0, cefsim::MainFrame::kRemote}), false,
       "a remote main frame without sub-frames"},
      {"unknown frame id",
       Request(channel::ExecuteJavaScript{987654, u"1", u"", 1}), false,
       "unknown frame id 987654"},
      {"unknown frame id for a page", Request(channel::LoadPage{-5, u"", {}}),
       false, "unknown frame id -5"},
      {"unknown browser id", Request(channel::CloseBrowser{77}), false,
       "unknown browser id 77"},
      {"second hello", Encoded(channel::Hello()), false,
       "a hello in the middle of the session"},
  };
  for (const BadInput& input : inputs) {
    SCOPED_TRACE(input.label);
    host::RendererHost renderer;
    ASSERT_TRUE(renderer.Start(RendererIn(directory_))) << renderer.error();
    ExpectRejected(renderer, input);
  }
}

TEST_F(BadInputTest, FramesOfAClosedBrowserAreUnknown) {
  StartWithBrowser(1);
  // Taken while the browser is open: the id was valid once, and after the close it must be refused
  // just like one that never existed.
  const int64_t subframe_id = subframe(1)->GetIdentifier();
  ASSERT_TRUE(host_.CloseBrowser(browser_)) << host_.error();
  ExpectRejected(host_,
                 {"closed browser's frame",
                  Request(channel::LoadPage{subframe_id, u"", {}}), false,
                  ("unknown frame id " + std::to_string(subframe_id)).c_str()});
}

// A renderer that runs only a cross-site sub-frame has no page for the main
// frame; the host's library refuses before sending, the renderer too.
TEST_F(BadInputTest, RemoteMainFrameRunsNoScript) {
  struct Case {
    const char* label;
    bool page;  // Else a script.
  };
  const Case cases[] = {{"a page", true}, {"a script", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    host::RendererHost renderer;
    ASSERT_TRUE(renderer.Start(RendererIn(directory_))) << renderer.error();
    CefRefPtr<host::RemoteBrowser> browser =
        renderer.CreateBrowser(1, cefsim::MainFrame::kRemote);
    ASSERT_TRUE(browser) << renderer.error();
    CefRefPtr<host::RemoteFrame> main = browser->frames()[0];
    const int64_t main_id = main->GetIdentifier();
    EXPECT_FALSE(main->in_renderer());
    EXPECT_TRUE(main->IsMain());
    EXPECT_TRUE(browser->GetMainFrame()) << "the browser process has it";

    // The host library's refusal comes first and must leave the renderer running, since the same
    // renderer is sent raw bytes below.
    if (c.page)
      EXPECT_FALSE(renderer.LoadPage(main, u"https://page.test/", {}));
    else
      EXPECT_FALSE(renderer.ExecuteJavaScript(main, u"1").ok);
    EXPECT_NE(renderer.error().find("runs in another render process"),
              std::string::npos)
        << renderer.error();

    // The same kind of request, encoded here instead of by the host library, gets past the
    // library's check and reaches the renderer's own.
    const std::string bytes =
        c.page ? Request(channel::LoadPage{main_id, u"", {}})
               : Request(channel::ExecuteJavaScript{main_id, u"1", u"", 1});
    ExpectRejected(renderer, {c.label, bytes, false,
                              ("frame id " + std::to_string(main_id) +
                               " is remote in this renderer")
                                  .c_str()});
  }
}

TEST_F(BadInputTest, HandshakeMustBeAHelloOfThisVersion) {
  std::string wrong_magic = Encoded(channel::Hello());
  // Byte 5 comes after the four length bytes and the type, so it is the first byte of the magic
  // number. Flipping one bit makes it differ whatever its value, and the length stays right.
  wrong_magic[5] ^= 0x01;
  const BadInput inputs[] = {
      {"another version",
       Encoded(channel::Hello{channel::kProtocolVersion + 1}), false,
       "protocol version mismatch"},
      {"wrong magic number", wrong_magic, false, "magic number"},
      {"request first", Request(channel::Quit()), false,
       "the host's first frame is not a hello"},
      // The renderer's own hello may or may not have gone out by then.
      {"closed before the hello", std::string(), true,
       "cefsim renderer: the host "},
  };
  for (const BadInput& input : inputs) {
    SCOPED_TRACE(input.label);
    host::RendererHost renderer;
    host::RendererOptions options = RendererIn(directory_);
    // Leaves the hello to the test, so that the input below is the first thing the host sends.
    options.handshake = false;
    ASSERT_TRUE(renderer.Start(options)) << renderer.error();
    // No bytes stands for a host that leaves without a word. That is a lost host and not bad
    // input, so it has its own exit code and cannot go through ExpectRejected.
    if (input.bytes.empty()) {
      renderer.session_for_testing().CloseChannel();
      EXPECT_EQ(renderer.WaitForExit().code, channel::kExitHostLost);
      EXPECT_NE(renderer.StandardError().find(input.reason), std::string::npos)
          << renderer.StandardError();
      continue;
    }
    ExpectRejected(renderer, input);
  }
}

TEST_F(BadInputTest, ChannelSwitchMustNameAStreamSocket) {
  // Not a number, empty, negative, a number far above usual descriptors, and 0, which is standard
  // input's number and so cannot be refused for its form.
  const char* values[] = {"abc", "", "-1", "99999999", "0"};
  for (const char* value : values) {
    SCOPED_TRACE(value);
    // Started as a bare child process so that the test writes the channel switch itself. There is
    // no channel to report through, which leaves the exit code and standard error to check.
    host::ChildProcess child;
    std::string error;
    ASSERT_TRUE(child.Start(
        {BRAMBLE_SUBPROCESS,
         {"--type=renderer", std::string("--cefsim-channel-fd=") + value},
         directory_,
         -1},
        &error))
        << error;
    const host::ExitStatus status = child.WaitForExit(std::chrono::seconds(30));
    EXPECT_TRUE(status.exited) << "signal " << status.signal;
    EXPECT_EQ(status.code, channel::kExitBadChannel);
    EXPECT_EQ(child.StandardError().rfind("cefsim renderer: ", 0), 0u)
        << child.StandardError();
  }
}

}  // namespace
}  // namespace e2e
