// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The client's scheme handlers as CEF 108 drives them: which factory serves
// a URL (libcef/browser/iothread_state.cc, CefIOThreadState::
// GetSchemeHandlerFactory), the request a handler sees, and each way a
// CefResourceHandler may open, read and fail (libcef/browser/net_service/
// resource_handler_wrapper.cc: ResourceResponseWrapper::OpenInputStream and
// GetResponseHeaders, InputStreamWrapper::Read, the callback wrappers'
// destructors; stream_reader_url_loader.cc: HeadersComplete), on the IO
// thread, with Cancel once the request is over (HandlerProvider::Detach).
// A URL no factory serves fails as Chromium's network stack would with no
// network.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cefsim/browser/browser_process.h"
#include "cefsim/browser/resource_loader.h"
#include "gtest/gtest.h"
#include "include/cef_app.h"
#include "include/cef_scheme.h"

namespace {

using cefsim::browser::LoadedResource;
using cefsim::browser::ResourceRequest;

enum class OpenWay {
  kAtOnce,        // Open: true, handle_request true.
  kLater,         // Open: true, false; Continue from another thread.
  kRefuse,        // Open: false, handle_request true.
  kCancelLater,   // Open: true, false; Cancel from another thread.
  kDropCallback,  // Open: true, false; the callback is never kept.
  kLegacy,        // Open: false, false; ProcessRequest continues.
};

enum class ReadWay {
  kAtOnce,        // Read copies what it has.
  kLater,         // Read: true with 0; Continue from another thread.
  kLegacy,        // Read: false with -1; ReadResponse copies.
  kFailWith,      // Read: false with |fail_code|.
  kFailLater,     // Read: true with 0; Continue(|fail_code|) later.
  kOverrun,       // Read claims more bytes than it was given room for.
  kDropCallback,  // Read: true with 0, the callback never kept.
};

struct Plan {
  OpenWay open = OpenWay::kAtOnce;
  ReadWay read = ReadWay::kAtOnce;
  int status = 200;
  cef_errorcode_t header_error = ERR_NONE;
  int64 length = -1;
  std::string body = "0123456789";
  int fail_code = ERR_ACCESS_DENIED;
};

// What the handlers saw, for the test to check.
struct Seen {
  std::mutex mutex;
  std::vector<std::string> served;  // "factory-name url" per Create.
  std::string method;
  std::string url;
  bool read_only = false;
  cef_resource_type_t type = RT_SUB_RESOURCE;
  std::string referrer;
  bool all_on_io = true;
  int cancels = 0;
};

class PlannedHandler : public CefResourceHandler {
 public:
  PlannedHandler(const Plan& plan, Seen* seen) : plan_(plan), seen_(seen) {}
  ~PlannedHandler() override {
    for (std::thread& thread : threads_)
      thread.detach();
  }

  bool Open(CefRefPtr<CefRequest> request,
            bool& handle_request,
            CefRefPtr<CefCallback> callback) override {
    Note(request);
    switch (plan_.open) {
      case OpenWay::kAtOnce:
        handle_request = true;
        return true;
      case OpenWay::kRefuse:
        handle_request = true;
        return false;
      case OpenWay::kLater:
      case OpenWay::kCancelLater: {
        const bool go = plan_.open == OpenWay::kLater;
        threads_.emplace_back([callback, go] {
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
          if (go)
            callback->Continue();
          else
            callback->Cancel();
        });
        handle_request = false;
        return true;
      }
      case OpenWay::kDropCallback:
        handle_request = false;
        return true;
      case OpenWay::kLegacy:
        handle_request = false;
        return false;
    }
    return false;
  }

  bool ProcessRequest(CefRefPtr<CefRequest> request,
                      CefRefPtr<CefCallback> callback) override {
    OnIo();
    callback->Continue();
    return true;
  }

  void GetResponseHeaders(CefRefPtr<CefResponse> response,
                          int64& response_length,
                          CefString& redirectUrl) override {
    OnIo();
    response->SetStatus(plan_.status);
    response->SetMimeType("text/html");
    if (plan_.header_error != ERR_NONE)
      response->SetError(plan_.header_error);
    response_length = plan_.length;
  }

  bool Read(void* data_out,
            int bytes_to_read,
            int& bytes_read,
            CefRefPtr<CefResourceReadCallback> callback) override {
    OnIo();
    switch (plan_.read) {
      case ReadWay::kAtOnce:
        bytes_read = Copy(data_out, bytes_to_read);
        return bytes_read > 0;
      case ReadWay::kLater: {
        bytes_read = 0;
        const int n = Copy(data_out, bytes_to_read);
        threads_.emplace_back([callback, n] {
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
          callback->Continue(n);
        });
        return true;
      }
      case ReadWay::kLegacy:
        bytes_read = -1;
        return false;
      case ReadWay::kFailWith:
        bytes_read = plan_.fail_code;
        return false;
      case ReadWay::kFailLater: {
        bytes_read = 0;
        const int code = plan_.fail_code;
        threads_.emplace_back([callback, code] {
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
          callback->Continue(code);
        });
        return true;
      }
      case ReadWay::kOverrun:
        bytes_read = bytes_to_read + 1;
        return true;
      case ReadWay::kDropCallback:
        bytes_read = 0;
        return true;
    }
    return false;
  }

  bool ReadResponse(void* data_out,
                    int bytes_to_read,
                    int& bytes_read,
                    CefRefPtr<CefCallback> callback) override {
    OnIo();
    bytes_read = Copy(data_out, bytes_to_read);
    return bytes_read > 0;
  }

  void Cancel() override {
    OnIo();
    std::lock_guard<std::mutex> lock(seen_->mutex);
    ++seen_->cancels;
  }

 private:
  // Four bytes a read at most, so a body takes several.
  int Copy(void* data_out, int bytes_to_read) {
    const int n = std::min<int>(
        {4, bytes_to_read, static_cast<int>(plan_.body.size() - offset_)});
    std::memcpy(data_out, plan_.body.data() + offset_, n);
    offset_ += n;
    return n;
  }
  void OnIo() {
    if (!CefCurrentlyOn(TID_IO)) {
      std::lock_guard<std::mutex> lock(seen_->mutex);
      seen_->all_on_io = false;
    }
  }
  void Note(CefRefPtr<CefRequest> request) {
    OnIo();
    std::lock_guard<std::mutex> lock(seen_->mutex);
    seen_->method = request->GetMethod().ToString();
    seen_->url = request->GetURL().ToString();
    seen_->read_only = request->IsReadOnly();
    seen_->type = request->GetResourceType();
    seen_->referrer = request->GetReferrerURL().ToString();
    request->SetURL("https://changed.example/");  // Read-only: no effect.
  }

  const Plan plan_;
  Seen* const seen_;
  size_t offset_ = 0;
  std::vector<std::thread> threads_;
  IMPLEMENT_REFCOUNTING(PlannedHandler);
};

class PlannedFactory : public CefSchemeHandlerFactory {
 public:
  PlannedFactory(std::string name, Seen* seen, bool serve = true)
      : name_(std::move(name)), seen_(seen), serve_(serve) {}

  CefRefPtr<CefResourceHandler> Create(CefRefPtr<CefBrowser> browser,
                                       CefRefPtr<CefFrame> frame,
                                       const CefString& scheme_name,
                                       CefRefPtr<CefRequest> request) override {
    {
      std::lock_guard<std::mutex> lock(seen_->mutex);
      seen_->served.push_back(name_ + " " + request->GetURL().ToString());
      if (!CefCurrentlyOn(TID_IO))
        seen_->all_on_io = false;
    }
    return serve_ ? new PlannedHandler(plan, seen_) : nullptr;
  }

  Plan plan;

 private:
  const std::string name_;
  Seen* const seen_;
  const bool serve_;
  IMPLEMENT_REFCOUNTING(PlannedFactory);
};

class SchemeHandlerTest : public testing::Test {
 protected:
  void SetUp() override {
    CefSettings settings;
    CefString(&settings.browser_subprocess_path) = "/bin/false";
    ASSERT_TRUE(CefInitialize(CefMainArgs(), settings, nullptr, nullptr));
  }
  void TearDown() override { CefShutdown(); }

  LoadedResource Load(const std::string& url,
                      cef_resource_type_t type = RT_SUB_FRAME) {
    ResourceRequest request;
    request.url = url;
    request.type = type;
    request.referrer = "https://app.test/";
    return cefsim::browser::LoadResource(
        cefsim::browser::BrowserProcess::Get()->io_thread(), request);
  }

  Seen seen_;
};

TEST_F(SchemeHandlerTest, EachWayAHandlerAnswersEndsAsInCef) {
  struct Case {
    const char* label;
    OpenWay open;
    ReadWay read;
    int status;
    cef_errorcode_t header_error;
    int64 length;
    cef_errorcode_t error;
    int want_status;
    const char* body;
  };
  const Case cases[] = {
      {"at once", OpenWay::kAtOnce, ReadWay::kAtOnce, 200, ERR_NONE, -1,
       ERR_NONE, 200, "0123456789"},
      {"opened later", OpenWay::kLater, ReadWay::kAtOnce, 200, ERR_NONE, -1,
       ERR_NONE, 200, "0123456789"},
      {"ProcessRequest", OpenWay::kLegacy, ReadWay::kAtOnce, 200, ERR_NONE, -1,
       ERR_NONE, 200, "0123456789"},
      {"read later", OpenWay::kAtOnce, ReadWay::kLater, 200, ERR_NONE, -1,
       ERR_NONE, 200, "0123456789"},
      {"ReadResponse", OpenWay::kAtOnce, ReadWay::kLegacy, 200, ERR_NONE, -1,
       ERR_NONE, 200, "0123456789"},
      // The length it gives ends the body.
      {"known length", OpenWay::kAtOnce, ReadWay::kAtOnce, 200, ERR_NONE, 6,
       ERR_NONE, 200, "012345"},
      {"not found, with a body", OpenWay::kAtOnce, ReadWay::kAtOnce, 404,
       ERR_NONE, -1, ERR_NONE, 404, "0123456789"},
      // Failures: the request's error, no body.
      {"refused in Open", OpenWay::kRefuse, ReadWay::kAtOnce, 200, ERR_NONE, -1,
       ERR_FAILED, 0, ""},
      {"cancelled later", OpenWay::kCancelLater, ReadWay::kAtOnce, 200,
       ERR_NONE, -1, ERR_FAILED, 0, ""},
      {"open callback dropped", OpenWay::kDropCallback, ReadWay::kAtOnce, 200,
       ERR_NONE, -1, ERR_FAILED, 0, ""},
      {"error in the headers", OpenWay::kAtOnce, ReadWay::kAtOnce, 200,
       ERR_FILE_NOT_FOUND, -1, ERR_FILE_NOT_FOUND, 0, ""},
      {"read fails", OpenWay::kAtOnce, ReadWay::kFailWith, 200, ERR_NONE, -1,
       ERR_ACCESS_DENIED, 0, ""},
      {"read overruns", OpenWay::kAtOnce, ReadWay::kOverrun, 200, ERR_NONE, -1,
       ERR_FAILED, 0, ""},
      {"read callback dropped", OpenWay::kAtOnce, ReadWay::kDropCallback, 200,
       ERR_NONE, -1, ERR_FAILED, 0, ""},
  };
  CefRefPtr<PlannedFactory> factory = new PlannedFactory("app", &seen_);
  ASSERT_TRUE(CefRegisterSchemeHandlerFactory("https", "app.test", factory));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    factory->plan.open = c.open;
    factory->plan.read = c.read;
    factory->plan.status = c.status;
    factory->plan.header_error = c.header_error;
    factory->plan.length = c.length;
    {
      std::lock_guard<std::mutex> lock(seen_.mutex);
      seen_.cancels = 0;
    }
    const LoadedResource loaded = Load("https://app.test/page.html#part");
    EXPECT_EQ(loaded.error, c.error);
    EXPECT_EQ(loaded.status, c.want_status);
    EXPECT_EQ(loaded.body, c.body);
    std::lock_guard<std::mutex> lock(seen_.mutex);
    EXPECT_EQ(seen_.cancels, 1);
    EXPECT_TRUE(seen_.all_on_io);
  }
  // The request as the handler saw it: a read-only GET without fragment.
  std::lock_guard<std::mutex> lock(seen_.mutex);
  EXPECT_EQ(seen_.method, "GET");
  EXPECT_EQ(seen_.url, "https://app.test/page.html");
  EXPECT_TRUE(seen_.read_only);
  EXPECT_EQ(seen_.type, RT_SUB_FRAME);
  EXPECT_EQ(seen_.referrer, "https://app.test/");
}

// A failed read's count is a net error that ends the request as it is
// (StreamReaderURLLoader::OnReaderReadCompleted, RequestComplete); a count
// the error enum does not name fails the load as ERR_FAILED, whether Read
// returns it or its callback's Continue does. The sanitizer build stops at
// a value cast into the enum that it cannot hold.
TEST_F(SchemeHandlerTest, AReadFailsWithItsErrorOrAsFailedWhenUnnamed) {
  struct Case {
    int code;
    cef_errorcode_t error;
  };
  const Case cases[] = {
      {ERR_ACCESS_DENIED, ERR_ACCESS_DENIED},
      {ERR_FILE_NOT_FOUND, ERR_FILE_NOT_FOUND},
      {-123456, ERR_FAILED},  // Far outside what the enum can hold.
      {-200, ERR_FAILED},     // Within its range, but no error of it.
      {-2147483647 - 1, ERR_FAILED},
  };
  CefRefPtr<PlannedFactory> factory = new PlannedFactory("app", &seen_);
  ASSERT_TRUE(CefRegisterSchemeHandlerFactory("https", "app.test", factory));
  for (const ReadWay way : {ReadWay::kFailWith, ReadWay::kFailLater}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message()
                   << c.code << (way == ReadWay::kFailLater ? " later" : ""));
      factory->plan.read = way;
      factory->plan.fail_code = c.code;
      const LoadedResource loaded = Load("https://app.test/page.html");
      EXPECT_EQ(loaded.error, c.error);
      EXPECT_EQ(loaded.status, 0);
      EXPECT_EQ(loaded.body, "");
    }
  }
}

TEST_F(SchemeHandlerTest, TheFactoryOfTheHostComesFirstThenTheSchemes) {
  CefRefPtr<PlannedFactory> app = new PlannedFactory("app", &seen_);
  CefRefPtr<PlannedFactory> any = new PlannedFactory("any", &seen_);
  CefRefPtr<PlannedFactory> custom = new PlannedFactory("custom", &seen_);
  // Scheme and domain match without regard to case; a non-standard
  // scheme's domain is ignored.
  ASSERT_TRUE(CefRegisterSchemeHandlerFactory("HTTPS", "App.Test", app));
  ASSERT_TRUE(CefRegisterSchemeHandlerFactory("https", "", any));
  ASSERT_TRUE(CefRegisterSchemeHandlerFactory("bramble", "ignored", custom));
  EXPECT_EQ(Load("https://app.test/a").body, "0123456789");
  EXPECT_EQ(Load("https://APP.test:8443/b").body, "0123456789");
  Load("https://sub.app.test/c");  // Another host: the scheme's factory.
  Load("https://widgets.example/d");
  Load("bramble:thing");
  // A null factory removes the one registered.
  ASSERT_TRUE(CefRegisterSchemeHandlerFactory("https", "app.test", nullptr));
  Load("https://app.test/e");
  {
    std::lock_guard<std::mutex> lock(seen_.mutex);
    EXPECT_EQ(seen_.served,
              (std::vector<std::string>{
                  "app https://app.test/a", "app https://APP.test:8443/b",
                  "any https://sub.app.test/c", "any https://widgets.example/d",
                  "custom bramble:thing", "any https://app.test/e"}));
  }
  ASSERT_TRUE(CefClearSchemeHandlerFactories());
  EXPECT_EQ(Load("https://app.test/f").error, ERR_NAME_NOT_RESOLVED);
}

// No handler for a URL: Chromium's own loading of its scheme, here with no
// network; a factory that returns no handler leaves it to that as well.
TEST_F(SchemeHandlerTest, WhatNoHandlerServesFailsAsWithoutNetwork) {
  ASSERT_TRUE(CefRegisterSchemeHandlerFactory(
      "https", "declined.example",
      new PlannedFactory("declines", &seen_, /*serve=*/false)));
  struct Case {
    const char* url;
    cef_errorcode_t error;
  };
  const Case cases[] = {
      {"https://nowhere.example/", ERR_NAME_NOT_RESOLVED},
      {"http://app.test/", ERR_NAME_NOT_RESOLVED},
      {"https://declined.example/", ERR_NAME_NOT_RESOLVED},
      // Names that never reach DNS, where nothing listens.
      {"https://localhost/", ERR_CONNECTION_REFUSED},
      {"http://app.localhost:8080/", ERR_CONNECTION_REFUSED},
      {"http://127.0.0.1/", ERR_CONNECTION_REFUSED},
      {"ftp://files.example/x", ERR_UNKNOWN_URL_SCHEME},
      {"bramble:thing", ERR_UNKNOWN_URL_SCHEME},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const LoadedResource loaded = Load(c.url);
    EXPECT_EQ(loaded.error, c.error);
    EXPECT_EQ(loaded.status, 0);
  }
  const LoadedResource data = Load("data:text/html,<p>x</p>");
  EXPECT_EQ(data.error, ERR_NONE);
  EXPECT_EQ(data.status, 200);
  EXPECT_EQ(data.body, "<p>x</p>");
  std::lock_guard<std::mutex> lock(seen_.mutex);
  EXPECT_EQ(seen_.served,
            (std::vector<std::string>{"declines https://declined.example/"}));
}

// Answers by its URL's path: "/hops/N" redirects with a 302 to
// "/hops/N-1" until "/hops/0", "/redirect-url" through GetResponseHeaders'
// redirectUrl, "/to?TARGET" with a 307 to TARGET, "/moved" is a 301 with
// no Location, "/no-status" sets no status; each serves its path.
class RoutingHandler : public CefResourceHandler {
 public:
  explicit RoutingHandler(Seen* seen) : seen_(seen) {}

  bool Open(CefRefPtr<CefRequest> request,
            bool& handle_request,
            CefRefPtr<CefCallback> callback) override {
    const std::string url = request->GetURL().ToString();
    const size_t path_at = url.find('/', url.find("//") + 2);
    path_ = url.substr(path_at);
    handle_request = true;
    return true;
  }

  void GetResponseHeaders(CefRefPtr<CefResponse> response,
                          int64& response_length,
                          CefString& redirectUrl) override {
    response->SetMimeType("text/html");
    if (path_.rfind("/hops/", 0) == 0 && path_ != "/hops/0") {
      response->SetStatus(302);
      response->SetHeaderByName(
          "Location", "/hops/" + std::to_string(std::stoi(path_.substr(6)) - 1),
          true);
    } else if (path_ == "/redirect-url") {
      redirectUrl = "/hops/0";
    } else if (path_.rfind("/to?", 0) == 0) {
      response->SetStatus(307);
      response->SetHeaderByName("Location", path_.substr(4), true);
    } else if (path_ == "/moved") {
      response->SetStatus(301);
    } else if (path_ != "/no-status") {
      response->SetStatus(200);
    }
  }

  bool Read(void* data_out,
            int bytes_to_read,
            int& bytes_read,
            CefRefPtr<CefResourceReadCallback> callback) override {
    bytes_read =
        std::min<int>(bytes_to_read, static_cast<int>(path_.size() - offset_));
    std::memcpy(data_out, path_.data() + offset_, bytes_read);
    offset_ += bytes_read;
    return bytes_read > 0;
  }

  void Cancel() override {
    std::lock_guard<std::mutex> lock(seen_->mutex);
    ++seen_->cancels;
  }

 private:
  Seen* const seen_;
  std::string path_;
  size_t offset_ = 0;
  IMPLEMENT_REFCOUNTING(RoutingHandler);
};

class RoutingFactory : public CefSchemeHandlerFactory {
 public:
  explicit RoutingFactory(Seen* seen) : seen_(seen) {}
  CefRefPtr<CefResourceHandler> Create(CefRefPtr<CefBrowser> browser,
                                       CefRefPtr<CefFrame> frame,
                                       const CefString& scheme_name,
                                       CefRefPtr<CefRequest> request) override {
    std::lock_guard<std::mutex> lock(seen_->mutex);
    seen_->served.push_back(request->GetURL().ToString());
    return new RoutingHandler(seen_);
  }

 private:
  Seen* const seen_;
  IMPLEMENT_REFCOUNTING(RoutingFactory);
};

// A handler's redirectUrl is a 307 with that Location (CEF's
// ResourceHandlerWrapper::GetResponseHeaders), and any redirect status with
// a Location is followed, resolved against the request's URL
// (StreamReaderURLLoader::ContinueWithResponseHeaders): the handler is
// cancelled and the request starts again where it points, up to
// net::URLRequest::kMaxRedirects (20) redirects, then
// ERR_TOO_MANY_REDIRECTS; a target without a fragment keeps the request's
// (net::RedirectInfo::ComputeRedirectInfo). A redirect to data:, file:,
// about: or blob: is ERR_UNSAFE_REDIRECT (content::IsSafeRedirectTarget).
// A status that is not set serves 200 (net_service::MakeResponseHeaders).
TEST_F(SchemeHandlerTest, RedirectsAreFollowedAndAnUnsetStatusIs200) {
  ASSERT_TRUE(CefRegisterSchemeHandlerFactory("https", "app.test",
                                              new RoutingFactory(&seen_)));
  ASSERT_TRUE(CefRegisterSchemeHandlerFactory("https", "other.test",
                                              new RoutingFactory(&seen_)));
  struct Case {
    const char* url;
    cef_errorcode_t error;
    int status;
    const char* final_url;
    const char* body;
    size_t handlers;  // Created, and each cancelled once.
  };
  const Case cases[] = {
      {"https://app.test/no-status", ERR_NONE, 200,
       "https://app.test/no-status", "/no-status", 1},
      {"https://app.test/redirect-url", ERR_NONE, 200,
       "https://app.test/hops/0", "/hops/0", 2},
      {"https://app.test/hops/3", ERR_NONE, 200, "https://app.test/hops/0",
       "/hops/0", 4},
      // The request's fragment goes along to a target that has none.
      {"https://app.test/hops/1#part", ERR_NONE, 200,
       "https://app.test/hops/0#part", "/hops/0", 2},
      {"https://app.test/hops/20", ERR_NONE, 200, "https://app.test/hops/0",
       "/hops/0", 21},
      {"https://app.test/hops/21", ERR_TOO_MANY_REDIRECTS, 0,
       "https://app.test/hops/0", "", 21},
      {"https://app.test/to?https://other.test/hops/1", ERR_NONE, 200,
       "https://other.test/hops/0", "/hops/0", 3},
      // No Location: no redirect, the 301's body is the response.
      {"https://app.test/moved", ERR_NONE, 301, "https://app.test/moved",
       "/moved", 1},
      {"https://app.test/to?https://nowhere.example/", ERR_NAME_NOT_RESOLVED, 0,
       "https://nowhere.example/", "", 1},
      {"https://app.test/to?data:text/html,x", ERR_UNSAFE_REDIRECT, 0,
       "https://app.test/to?data:text/html,x", "", 1},
      {"https://app.test/to?file:///etc/hostname", ERR_UNSAFE_REDIRECT, 0,
       "https://app.test/to?file:///etc/hostname", "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    {
      std::lock_guard<std::mutex> lock(seen_.mutex);
      seen_.served.clear();
      seen_.cancels = 0;
    }
    const LoadedResource loaded = Load(c.url);
    EXPECT_EQ(loaded.error, c.error);
    EXPECT_EQ(loaded.status, c.status);
    EXPECT_EQ(loaded.body, c.body);
    if (c.error != ERR_TOO_MANY_REDIRECTS)
      EXPECT_EQ(loaded.url, c.final_url);
    std::lock_guard<std::mutex> lock(seen_.mutex);
    EXPECT_EQ(seen_.served.size(), c.handlers);
    EXPECT_EQ(seen_.cancels, static_cast<int>(c.handlers));
  }
  EXPECT_EQ(Load("https://app.test/no-status").status_text, "OK");
}

TEST(SchemeHandlerRegistrationTest, NeedsTheBrowserProcessAndEndsWithIt) {
  Seen seen;
  CefRefPtr<PlannedFactory> factory = new PlannedFactory("app", &seen);
  EXPECT_FALSE(CefRegisterSchemeHandlerFactory("https", "app.test", factory));
  EXPECT_FALSE(CefClearSchemeHandlerFactories());
  CefSettings settings;
  CefString(&settings.browser_subprocess_path) = "/bin/false";
  ASSERT_TRUE(CefInitialize(CefMainArgs(), settings, nullptr, nullptr));
  EXPECT_TRUE(CefRegisterSchemeHandlerFactory("https", "app.test", factory));
  CefShutdown();
  // CefShutdown let the factory go.
  EXPECT_TRUE(factory->HasOneRef());
}

}  // namespace
