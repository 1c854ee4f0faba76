// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// End-to-end tests start the real subprocess executable as a render process
// under the host library, in a directory of its own.
#ifndef TESTS_E2E_RENDERER_FIXTURE_H_
#define TESTS_E2E_RENDERER_FIXTURE_H_

#include <cstddef>
#include <string>
#include <vector>

#include "cefsim/host/renderer_host.h"
#include "gtest/gtest.h"

namespace e2e {

std::u16string Utf16(const std::string& text);

// One page script named "page.js".
std::vector<cefsim::channel::PageScript> Page(const std::string& code);

#if defined(__SANITIZE_ADDRESS__)
#define BRAMBLE_E2E_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRAMBLE_E2E_ASAN 1
#endif
#endif
#if defined(BRAMBLE_E2E_ASAN)
inline constexpr bool kUnderAddressSanitizer = true;
#else
inline constexpr bool kUnderAddressSanitizer = false;
#endif

// The renderer's address space in these tests: what the shipping renderer,
// a large-address-aware 32-bit process, has at most. AddressSanitizer
// reserves far more than that for its shadow memory, so its builds run
// without the cap.
inline constexpr size_t kRendererAddressSpace =
    kUnderAddressSanitizer ? 0 : size_t{4} << 30;

// Options for the executable in |directory|, with a time limit on every
// wait, so that a broken renderer fails a test instead of hanging it, and
// its address space capped at kRendererAddressSpace.
host::RendererOptions RendererIn(const std::string& directory);

class RendererTest : public testing::Test {
 protected:
  // A fresh directory for each test, removed afterwards.
  void SetUp() override;
  void TearDown() override;

  // Starts the renderer and opens a browser with |subframes| sub-frames;
  // with MainFrame::kRemote the renderer runs the sub-frames only, as a
  // cross-site sub-frame's process does.
  void StartWithBrowser(
      int subframes,
      const std::vector<std::string>& extra_arguments = {},
      cefsim::MainFrame main_frame = cefsim::MainFrame::kLocal);

  CefRefPtr<host::RemoteFrame> main_frame() const {
    return browser_->frames()[0];
  }
  CefRefPtr<host::RemoteFrame> subframe(size_t index) const {
    return browser_->subframe(index);
  }

  // Loads a page of one script into |frame|; the test fails if the request
  // does not come back.
  void Load(CefRefPtr<CefFrame> frame, const std::string& code);

  // Runs |code| and returns its outcome.
  cefsim::channel::ScriptOutcome Run(CefRefPtr<CefFrame> frame,
                                     const std::string& code);

  // What the renderer sent since the last call, once every request posted so
  // far has been answered.
  std::vector<host::ReceivedMessage> Messages();
  std::vector<host::RendererReport> Reports();

  // Asks the renderer to quit and expects a clean exit.
  void QuitCleanly();

  std::string directory_;
  host::RendererHost host_;
  CefRefPtr<host::RemoteBrowser> browser_;
};

// The event name and arguments of a "TriggerClientEvent", as the host kit
// decodes it; the test fails for any other message.
struct Event {
  std::string name;
  CefRefPtr<CefListValue> arguments;
};
Event DecodeEvent(const host::ReceivedMessage& received);

// The arguments as typed text, e.g. `string "hi", bool true`.
std::string Typed(CefRefPtr<CefListValue> arguments);

}  // namespace e2e

#endif  // TESTS_E2E_RENDERER_FIXTURE_H_
