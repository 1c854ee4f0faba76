// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The browser's UI thread goes on while the host's resource handlers keep
// their requests waiting, as in CEF, which runs them on the IO thread
// (libcef/browser/net_service/resource_handler_wrapper.cc): the host's own
// delayed tasks run, a handler may continue from a UI task, closing the
// browser cancels what waits, and one response holds a bounded body.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "cefsim/browser/resource_loader.h"
#include "gtest/gtest.h"
#include "hostkit/client_event_decoder.h"
#include "include/cef_app.h"
#include "include/cef_browser.h"
#include "include/cef_client.h"
#include "include/cef_scheme.h"
#include "include/cef_task.h"

namespace {

using cefsim::browser::kMaxResponseBodySize;

// How a page's handler answers.
enum class Way {
  kServe,             // At once.
  kNeverOpen,         // Open keeps its callback.
  kNeverRead,         // Read keeps its callback.
  kContinueFromUi,    // Open continues from a task on the UI thread.
  kPastTheBodyBound,  // Reads full buffers, past what one response holds.
};

// A stalled handler is released by Cancel, or by a watchdog after
// kWatchdog so that a UI thread that waits on it fails the test instead of
// hanging it; the test checks that the watchdog never had to.
constexpr auto kWatchdog = std::chrono::seconds(10);

struct Seen {
  std::mutex mutex;
  std::condition_variable changed;
  int stalls = 0;  // Handlers waiting now.
  int cancels = 0;
  bool watchdog_fired = false;
  size_t bytes_sent = 0;
};

class FunctionTask : public CefTask {
 public:
  explicit FunctionTask(std::function<void()> run) : run_(std::move(run)) {}
  void Execute() override { run_(); }

 private:
  std::function<void()> run_;
  IMPLEMENT_REFCOUNTING(FunctionTask);
};

class Handler : public CefResourceHandler {
 public:
  Handler(Way way, std::string body, std::shared_ptr<Seen> seen)
      : way_(way), body_(std::move(body)), seen_(std::move(seen)) {}
  ~Handler() override {
    EndStall();
    if (watchdog_.joinable())
      watchdog_.join();
  }

  bool Open(CefRefPtr<CefRequest>,
            bool& handle_request,
            CefRefPtr<CefCallback> callback) override {
    handle_request = false;
    if (way_ == Way::kNeverOpen) {
      Stall([callback] { callback->Cancel(); });
      return true;
    }
    if (way_ == Way::kContinueFromUi) {
      // Released by the UI task, or by the watchdog when it never runs.
      Stall([callback] { callback->Continue(); });
      CefRefPtr<Handler> self(this);
      CefPostTask(TID_UI, new FunctionTask([self, callback] {
                    if (self->EndStall())
                      callback->Continue();
                  }));
      return true;
    }
    handle_request = true;
    return true;
  }

  void GetResponseHeaders(CefRefPtr<CefResponse> response,
                          int64& response_length,
                          CefString&) override {
    response->SetStatus(200);
    response->SetMimeType("text/html");
    response_length = -1;
  }

  bool Read(void* data_out,
            int bytes_to_read,
            int& bytes_read,
            CefRefPtr<CefResourceReadCallback> callback) override {
    if (way_ == Way::kNeverRead) {
      bytes_read = 0;
      Stall([callback] { callback->Continue(ERR_FAILED); });
      return true;
    }
    if (way_ == Way::kPastTheBodyBound) {
      std::lock_guard<std::mutex> lock(seen_->mutex);
      // A little past the bound, then the end: a loader that buffers
      // without bound reads it all and succeeds.
      if (seen_->bytes_sent > kMaxResponseBodySize + (1 << 20)) {
        bytes_read = 0;
        return false;
      }
      std::memset(data_out, ' ', static_cast<size_t>(bytes_to_read));
      seen_->bytes_sent += static_cast<size_t>(bytes_to_read);
      bytes_read = bytes_to_read;
      return true;
    }
    const size_t n =
        std::min(body_.size() - offset_, static_cast<size_t>(bytes_to_read));
    std::memcpy(data_out, body_.data() + offset_, n);
    offset_ += n;
    bytes_read = static_cast<int>(n);
    return n > 0;
  }

  void Cancel() override {
    EndStall();
    std::lock_guard<std::mutex> lock(seen_->mutex);
    ++seen_->cancels;
  }

 private:
  void Stall(std::function<void()> give_up) {
    {
      std::lock_guard<std::mutex> lock(seen_->mutex);
      ++seen_->stalls;
      stalled_ = true;
    }
    std::shared_ptr<Seen> seen = seen_;
    watchdog_ = std::thread([this, seen, give_up] {
      std::unique_lock<std::mutex> lock(seen->mutex);
      if (seen->changed.wait_for(lock, kWatchdog, [this] { return !stalled_; }))
        return;
      seen->watchdog_fired = true;
      stalled_ = false;
      --seen->stalls;
      lock.unlock();
      give_up();
    });
  }

  // True when this call ended the stall.
  bool EndStall() {
    std::lock_guard<std::mutex> lock(seen_->mutex);
    if (!stalled_)
      return false;
    stalled_ = false;
    --seen_->stalls;
    seen_->changed.notify_all();
    return true;
  }

  const Way way_;
  const std::string body_;
  const std::shared_ptr<Seen> seen_;
  size_t offset_ = 0;
  bool stalled_ = false;  // Under seen_->mutex.
  std::thread watchdog_;
  IMPLEMENT_REFCOUNTING(Handler);
};

struct Page {
  Way way;
  std::string body;
};

class Factory : public CefSchemeHandlerFactory {
 public:
  Factory(std::map<std::string, Page> pages, std::shared_ptr<Seen> seen)
      : pages_(std::move(pages)), seen_(std::move(seen)) {}

  CefRefPtr<CefResourceHandler> Create(CefRefPtr<CefBrowser>,
                                       CefRefPtr<CefFrame>,
                                       const CefString&,
                                       CefRefPtr<CefRequest> request) override {
    auto it = pages_.find(request->GetURL().ToString());
    if (it == pages_.end())
      return nullptr;
    return new Handler(it->second.way, it->second.body, seen_);
  }

 private:
  const std::map<std::string, Page> pages_;
  const std::shared_ptr<Seen> seen_;
  IMPLEMENT_REFCOUNTING(Factory);
};

class Client : public CefClient,
               public CefLifeSpanHandler,
               public CefLoadHandler {
 public:
  CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override { return this; }
  CefRefPtr<CefLoadHandler> GetLoadHandler() override { return this; }

  bool OnProcessMessageReceived(CefRefPtr<CefBrowser>,
                                CefRefPtr<CefFrame>,
                                CefProcessId,
                                CefRefPtr<CefProcessMessage> message) override {
    events.push_back(hostkit::DecodeClientEvent(message).event.name.ToString());
    return true;
  }
  size_t Count(const std::string& name) const {
    return static_cast<size_t>(std::count(events.begin(), events.end(), name));
  }

  void OnBeforeClose(CefRefPtr<CefBrowser>) override { closed = true; }
  void OnLoadStart(CefRefPtr<CefBrowser>,
                   CefRefPtr<CefFrame>,
                   TransitionType) override {
    ++load_starts;
  }
  void OnLoadEnd(CefRefPtr<CefBrowser>,
                 CefRefPtr<CefFrame> frame,
                 int) override {
    main_loaded |= frame->IsMain();
  }
  void OnLoadError(CefRefPtr<CefBrowser>,
                   CefRefPtr<CefFrame>,
                   ErrorCode,
                   const CefString& error_text,
                   const CefString&) override {
    errors.push_back(error_text.ToString());
  }

  std::vector<std::string> events;  // TriggerClientEvent's names.
  int load_starts = 0;
  bool closed = false;
  bool main_loaded = false;
  std::vector<std::string> errors;

 private:
  IMPLEMENT_REFCOUNTING(Client);
};

class StalledHandlerTest : public testing::Test {
 protected:
  void SetUp() override {
    CefSettings settings;
    settings.no_sandbox = true;
    CefString(&settings.browser_subprocess_path) = BRAMBLE_SUBPROCESS;
    ASSERT_TRUE(CefInitialize(CefMainArgs(), settings, nullptr, nullptr));
    seen_ = std::make_shared<Seen>();
    client_ = new Client();
  }
  void TearDown() override { CefShutdown(); }

  CefRefPtr<CefBrowser> Open(std::map<std::string, Page> pages) {
    EXPECT_TRUE(CefRegisterSchemeHandlerFactory(
        "https", "app.test", new Factory(std::move(pages), seen_)));
    return CefBrowserHost::CreateBrowserSync(
        CefWindowInfo(), client_, "https://app.test/main.html",
        CefBrowserSettings(), nullptr, nullptr);
  }

  // Limits here bound waits that are not expected to fail.
  bool RunUntil(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + 3 * kWatchdog;
    while (!done()) {
      if (std::chrono::steady_clock::now() > limit)
        return false;
      CefDoMessageLoopWork();
    }
    return true;
  }

  int Stalls() {
    std::lock_guard<std::mutex> lock(seen_->mutex);
    return seen_->stalls;
  }
  bool WatchdogFired() {
    std::lock_guard<std::mutex> lock(seen_->mutex);
    return seen_->watchdog_fired;
  }

  std::shared_ptr<Seen> seen_;
  CefRefPtr<Client> client_;
};

// The host's own timeout, a delayed UI task, runs while the handler still
// holds the request; closing the browser then cancels the handler.
TEST_F(StalledHandlerTest, TheHostsTimeoutRunsWhileAHandlerHolds) {
  struct Case {
    const char* label;
    std::map<std::string, Page> pages;
  };
  const Case cases[] = {
      {"the document never opens",
       {{"https://app.test/main.html", {Way::kNeverOpen, ""}}}},
      {"a script never opens",
       {{"https://app.test/main.html",
         {Way::kServe, "<script src='stalled.js'></script>"}},
        {"https://app.test/stalled.js", {Way::kNeverOpen, ""}}}},
      {"the document is never read",
       {{"https://app.test/main.html", {Way::kNeverRead, ""}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    seen_ = std::make_shared<Seen>();
    client_ = new Client();
    CefRefPtr<CefBrowser> browser = Open(c.pages);
    ASSERT_TRUE(browser);
    int stalls_when_timed_out = -1;
    CefPostDelayedTask(
        TID_UI, new FunctionTask([&] { stalls_when_timed_out = Stalls(); }),
        100);
    ASSERT_TRUE(RunUntil([&] { return stalls_when_timed_out >= 0; }));
    EXPECT_EQ(stalls_when_timed_out, 1);
    EXPECT_FALSE(client_->main_loaded);
    browser->GetHost()->CloseBrowser(true);
    ASSERT_TRUE(RunUntil([&] { return client_->closed; }));
    // Other handlers of the page may be cancelled first: wait for the one
    // that holds.
    EXPECT_TRUE(RunUntil([&] {
      std::lock_guard<std::mutex> lock(seen_->mutex);
      return seen_->cancels >= 1 && seen_->stalls == 0;
    }));
    EXPECT_EQ(Stalls(), 0);
    EXPECT_FALSE(WatchdogFired());
  }
}

// A handler that continues from a UI task: waiting on it there would never
// end.
TEST_F(StalledHandlerTest, AHandlerMayContinueFromAUiTask) {
  CefRefPtr<CefBrowser> browser =
      Open({{"https://app.test/main.html", {Way::kContinueFromUi, "<p>page"}}});
  ASSERT_TRUE(browser);
  ASSERT_TRUE(RunUntil([&] { return client_->main_loaded; }));
  EXPECT_FALSE(WatchdogFired());
  EXPECT_TRUE(client_->errors.empty());
  browser->GetHost()->CloseBrowser(true);
  ASSERT_TRUE(RunUntil([&] { return client_->closed; }));
}

// A response longer than one may hold fails its load as Chromium fails a
// body read into memory past its bound; the handler is cancelled there.
TEST_F(StalledHandlerTest, AResponsePastTheBodyBoundFailsItsLoad) {
  CefRefPtr<CefBrowser> browser =
      Open({{"https://app.test/main.html", {Way::kPastTheBodyBound, ""}}});
  ASSERT_TRUE(browser);
  ASSERT_TRUE(RunUntil([&] { return client_->main_loaded; }));
  EXPECT_EQ(client_->errors,
            std::vector<std::string>{"ERR_INSUFFICIENT_RESOURCES"});
  {
    std::lock_guard<std::mutex> lock(seen_->mutex);
    EXPECT_EQ(seen_->cancels, 1);
    EXPECT_LE(seen_->bytes_sent, kMaxResponseBodySize + 64 * 1024);
  }
  browser->GetHost()->CloseBrowser(true);
  ASSERT_TRUE(RunUntil([&] { return client_->closed; }));
}

// A script the host sends after a document committed waits for that
// document to reach the renderer while its scripts are read. When a newer
// navigation replaces it before it gets there, the script was for a
// document that never runs: it reaches no other.
TEST_F(StalledHandlerTest, AScriptForACommitThatWasReplacedRunsNowhere) {
  CefRefPtr<CefBrowser> browser =
      Open({{"https://app.test/main.html", {Way::kServe, "<p>main"}},
            {"https://app.test/held.html",
             {Way::kServe, "<script src='stalled.js'></script>"}},
            {"https://app.test/stalled.js", {Way::kNeverOpen, ""}},
            {"https://app.test/next.html",
             {Way::kServe, "<script>uCef.triggerEvent('next', [])</script>"}}});
  ASSERT_TRUE(RunUntil([&] { return client_->main_loaded; }));
  CefRefPtr<CefFrame> main = browser->GetMainFrame();
  main->LoadURL("https://app.test/held.html");
  ASSERT_TRUE(RunUntil([&] { return client_->load_starts == 2; }));
  main->ExecuteJavaScript("uCef.triggerEvent('for-held', [])", "host.js", 1);
  main->LoadURL("https://app.test/next.html");
  ASSERT_TRUE(RunUntil([&] { return client_->Count("next") == 1; }));
  main->ExecuteJavaScript("uCef.triggerEvent('probe', [])", "host.js", 1);
  ASSERT_TRUE(RunUntil([&] { return client_->Count("probe") == 1; }));
  EXPECT_EQ(client_->Count("for-held"), 0u);
  browser->GetHost()->CloseBrowser(true);
  ASSERT_TRUE(RunUntil([&] { return client_->closed; }));
  EXPECT_FALSE(WatchdogFired());
}

}  // namespace
