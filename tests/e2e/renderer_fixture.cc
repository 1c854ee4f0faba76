// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "tests/e2e/renderer_fixture.h"

#include <stdlib.h>

#include <filesystem>

#include "hostkit/client_event_decoder.h"
#include "hostkit/value_text.h"

namespace e2e {

std::u16string Utf16(const std::string& text) {
  return CefString(text).ToString16();
}

std::vector<cefsim::channel::PageScript> Page(const std::string& code) {
  return {{Utf16(code), u"page.js"}};
}

host::RendererOptions RendererIn(const std::string& directory) {
  host::RendererOptions options;
  options.executable = BRAMBLE_SUBPROCESS;
  options.working_directory = directory;
  // Generous for a loaded 2-core machine, and for the pages that move
  // hundreds of megabytes under AddressSanitizer (one took 124 s beside the
  // other suites' tests); a hang still ends the test, within ctest's 300 s.
  options.timeout = std::chrono::seconds(kUnderAddressSanitizer ? 240 : 30);
  options.address_space_limit = kRendererAddressSpace;
  return options;
}

void RendererTest::SetUp() {
  char name[] = "/tmp/bramble-e2e-XXXXXX";
  ASSERT_NE(mkdtemp(name), nullptr);
  directory_ = name;
}

void RendererTest::TearDown() {
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
}

void RendererTest::StartWithBrowser(
    int subframes,
    const std::vector<std::string>& extra_arguments,
    cefsim::MainFrame main_frame) {
  host::RendererOptions options = RendererIn(directory_);
  options.extra_arguments = extra_arguments;
  ASSERT_TRUE(host_.Start(options)) << host_.error() << "\n"
                                    << host_.StandardError();
  browser_ = host_.CreateBrowser(subframes, main_frame);
  ASSERT_TRUE(browser_) << host_.error();
  ASSERT_EQ(browser_->frames().size(), static_cast<size_t>(subframes) + 1);
}

void RendererTest::Load(CefRefPtr<CefFrame> frame, const std::string& code) {
  ASSERT_TRUE(host_.LoadPage(frame, u"https://page.test/", Page(code)))
      << host_.error() << "\n"
      << host_.StandardError();
}

cefsim::channel::ScriptOutcome RendererTest::Run(CefRefPtr<CefFrame> frame,
                                                 const std::string& code) {
  cefsim::channel::ScriptOutcome outcome =
      host_.ExecuteJavaScript(frame, Utf16(code));
  EXPECT_FALSE(host_.failed()) << host_.error();
  return outcome;
}

std::vector<host::ReceivedMessage> RendererTest::Messages() {
  EXPECT_TRUE(host_.WaitForPending()) << host_.error();
  return host_.TakeMessages();
}

std::vector<host::RendererReport> RendererTest::Reports() {
  EXPECT_TRUE(host_.WaitForPending()) << host_.error();
  return host_.TakeReports();
}

void RendererTest::QuitCleanly() {
  ASSERT_TRUE(host_.Quit()) << host_.error();
  const host::ExitStatus status = host_.WaitForExit();
  EXPECT_TRUE(status.exited && status.code == 0)
      << "exit code " << status.code << ", signal " << status.signal
      << ", timed out " << status.timed_out << "\n"
      << host_.StandardError();
  EXPECT_EQ(host_.StandardError(), "");
}

Event DecodeEvent(const host::ReceivedMessage& received) {
  const hostkit::DecodeResult decoded =
      hostkit::DecodeClientEvent(received.message);
  EXPECT_EQ(decoded.status, hostkit::DecodeStatus::kDecoded) << decoded.error;
  return {decoded.event.name.ToString(), decoded.event.arguments.Copy()};
}

std::string Typed(CefRefPtr<CefListValue> arguments) {
  return hostkit::DescribeEntries(arguments, 0);
}

}  // namespace e2e
