// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The request layer through the real executable: script/requests.js in
// pages served over https, the host kit's RequestRouter in a CEF client.
// The main frame, a same-site sub-frame (whose messages come through the
// main frame) and a cross-site one (in a render process of its own) each
// ask and get their own answers; a hostile sibling's tries fail; requests
// end with their document, their frame and their timeout or signal.
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cefsim/test_api/memory_pages.h"
#include "gtest/gtest.h"
#include "hostkit/client_event_decoder.h"
#include "hostkit/request_router.h"
#include "hostkit/value_text.h"
#include "include/cef_app.h"
#include "include/cef_browser.h"
#include "include/cef_client.h"
#include "include/cef_request_handler.h"
#include "include/cef_scheme.h"
#include "message/requests.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)),
                     std::istreambuf_iterator<char>());
}

struct Received {
  int64 frame_id;
  std::string name;
  std::string arguments;  // Typed text.
};

class RequestClient : public CefClient,
                      public CefFrameHandler,
                      public CefLifeSpanHandler,
                      public CefLoadHandler,
                      public CefRequestHandler {
 public:
  RequestClient() {
    router.SetProblemHandler([this](const hostkit::RequestProblem& problem) {
      problems.push_back(problem.kind);
    });
    router.SetHandler("whoami", [this](const hostkit::Request& request,
                                       hostkit::Reply reply) {
      asked_by.push_back(request.frame->GetIdentifier());
      CefRefPtr<CefListValue> values = CefListValue::Create();
      values->SetString(0, request.frame->GetURL());
      reply.Resolve(values);
    });
    router.SetHandler(
        "hold", [this](const hostkit::Request& request, hostkit::Reply reply) {
          held_by.push_back(request.frame->GetIdentifier());
          reply.OnCancel([this] { ++cancelled; });
          held.push_back(reply);
        });
  }

  CefRefPtr<CefFrameHandler> GetFrameHandler() override { return this; }
  CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override { return this; }
  CefRefPtr<CefLoadHandler> GetLoadHandler() override { return this; }
  CefRefPtr<CefRequestHandler> GetRequestHandler() override { return this; }

  bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser,
                                CefRefPtr<CefFrame> frame,
                                CefProcessId source,
                                CefRefPtr<CefProcessMessage> message) override {
    if (router.OnProcessMessageReceived(browser, frame, source, message))
      return true;
    const hostkit::DecodeResult decoded = hostkit::DecodeClientEvent(message);
    if (decoded.status != hostkit::DecodeStatus::kDecoded)
      return false;
    received.push_back(
        {frame->GetIdentifier(), decoded.event.name.ToString(),
         hostkit::DescribeEntries(decoded.event.arguments.list(),
                                  decoded.event.arguments.first())});
    return true;
  }
  void OnFrameDetached(CefRefPtr<CefBrowser> browser,
                       CefRefPtr<CefFrame> frame) override {
    detached.push_back({frame->GetIdentifier(), closed});
    router.OnFrameDetached(browser, frame);
  }
  void OnBeforeClose(CefRefPtr<CefBrowser> browser) override {
    closed = true;
    router.OnBeforeClose(browser);
  }
  void OnLoadStart(CefRefPtr<CefBrowser> browser,
                   CefRefPtr<CefFrame> frame,
                   TransitionType) override {
    router.OnLoadStart(browser, frame);
  }
  void OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser,
                                 TerminationStatus status) override {
    ++terminated;
    router.OnRenderProcessTerminated(browser, status);
  }
  void OnLoadEnd(CefRefPtr<CefBrowser>,
                 CefRefPtr<CefFrame> frame,
                 int) override {
    if (frame->IsMain())
      main_loaded = true;
  }

  hostkit::RequestRouter router;
  std::vector<hostkit::RequestProblemKind> problems;
  std::vector<Received> received;
  std::vector<int64> asked_by;
  std::vector<int64> held_by;
  std::vector<hostkit::Reply> held;
  // (frame id, whether OnBeforeClose had come)
  std::vector<std::pair<int64, bool>> detached;
  int cancelled = 0;
  int terminated = 0;
  bool closed = false;
  bool main_loaded = false;

 private:
  IMPLEMENT_REFCOUNTING(RequestClient);
};

// A frame's page: the request layer, then what the test asks for.
std::string Page(const std::string& body = std::string()) {
  return "<script src='https://app.test/requests.js'></script>" + body;
}

// The render processes this process started, oldest first.
std::vector<pid_t> RendererChildren() {
  std::vector<std::pair<unsigned long long, pid_t>> found;
  std::error_code error;
  for (const auto& entry :
       std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos)
      continue;
    const std::string stat = ReadFile(entry.path() / "stat");
    const size_t name_end = stat.rfind(')');
    if (name_end == std::string::npos)
      continue;
    std::istringstream fields(stat.substr(name_end + 1));
    std::vector<std::string> values;
    for (std::string field; fields >> field;)
      values.push_back(field);
    if (values.size() < 20 || std::stol(values[1]) != getpid())
      continue;
    if (ReadFile(entry.path() / "cmdline").find("--type=renderer") ==
        std::string::npos)
      continue;
    found.push_back({std::stoull(values[19]), std::stoi(name)});
  }
  std::sort(found.begin(), found.end());
  std::vector<pid_t> pids;
  for (const auto& entry : found)
    pids.push_back(entry.second);
  return pids;
}

class RequestsTest : public testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/bramble-requests-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    directory_ = name;
    ASSERT_NE(getcwd(previous_, sizeof(previous_)), nullptr);
    ASSERT_EQ(chdir(directory_.c_str()), 0);
    CefSettings settings;
    settings.no_sandbox = true;
    CefString(&settings.browser_subprocess_path) = BRAMBLE_SUBPROCESS;
    ASSERT_TRUE(CefInitialize(CefMainArgs(), settings, nullptr, nullptr));
    client_ = new RequestClient();
  }

  void TearDown() override {
    if (browser_ && browser_->IsValid()) {
      browser_->GetHost()->CloseBrowser(true);
      RunUntil([&] { return client_->closed; });
    }
    client_->held.clear();
    victim_ = evil_ = nullptr;
    browser_ = nullptr;
    CefShutdown();
    EXPECT_EQ(chdir(previous_), 0);
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }

  // Serves |pages| and opens the first of them.
  void Open(std::map<std::string, std::string> pages) {
    // The request layer's script where the pages include it.
    pages["https://app.test/requests.js"] = ReadFile(BRAMBLE_REQUESTS_SCRIPT);
    factory_ = new cefsim::MemoryPageFactory(std::move(pages));
    for (const char* host :
         {"app.test", "sub.app.test", "evil.app.test", "widgets.example"})
      ASSERT_TRUE(CefRegisterSchemeHandlerFactory("https", host, factory_));
    browser_ = CefBrowserHost::CreateBrowserSync(
        CefWindowInfo(), client_, "https://app.test/main.html",
        CefBrowserSettings(), nullptr, nullptr);
    ASSERT_TRUE(browser_);
    ASSERT_TRUE(RunUntil([&] { return client_->main_loaded; }));
  }

  // A main page with the sub-frame "victim" at |victim_page| of
  // sub.app.test (same.html has the layer, blank.html nothing) and the
  // sibling "evil" of another origin, both in the main frame's process;
  // victim_ and evil_ are those frames.
  void OpenWithSibling(const std::string& victim_page,
                       const std::string& evil_page) {
    Open({{"https://app.test/main.html",
           "<iframe name='victim' src='https://sub.app.test/" + victim_page +
               "'></iframe>"
               "<iframe name='evil' src='https://evil.app.test/evil.html'>"
               "</iframe>"},
          {"https://sub.app.test/blank.html", ""},
          {"https://sub.app.test/same.html", Page()},
          {"https://evil.app.test/evil.html", evil_page}});
    victim_ = Frame("victim");
    evil_ = Frame("evil");
    ASSERT_TRUE(victim_ && evil_);
  }

  bool RunUntil(const std::function<bool()>& done) {
    const auto limit =
        std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
      if (std::chrono::steady_clock::now() > limit)
        return false;
      CefDoMessageLoopWork();
    }
    return true;
  }

  // The first event |name| whose first argument is the string |tag|.
  const Received* Find(const std::string& name, const std::string& tag) {
    const std::string start = "string \"" + tag + "\"";
    for (const Received& r : client_->received) {
      if (r.name == name && r.arguments.compare(0, start.size(), start) == 0)
        return &r;
    }
    return nullptr;
  }

  // Runs |expression|, a promise, in |frame|; returns its outcome as the
  // page reports it: "ok <JSON of the value>" or "error <code>", with the
  // frame it came from in |from|.
  std::string Ask(CefRefPtr<CefFrame> frame,
                  const std::string& expression,
                  int64* from = nullptr) {
    const std::string tag = "t" + std::to_string(++asks_);
    frame->ExecuteJavaScript(
        "Promise.resolve().then(() => " + expression +
            ").then((v) => uCef.triggerEvent('result', ['" + tag +
            "', 'ok ' + JSON.stringify(v)]), (e) => uCef.triggerEvent("
            "'result', ['" +
            tag + "', 'error ' + (e.code || e.name)]));",
        "test.js", 1);
    const Received* result = nullptr;
    EXPECT_TRUE(RunUntil([&] { return (result = Find("result", tag)); }))
        << expression;
    if (!result)
      return "none";
    if (from)
      *from = result->frame_id;
    const std::string prefix = "string \"" + tag + "\", string \"";
    std::string text = result->arguments.substr(prefix.size());
    return text.substr(0, text.size() - 1);
  }

  CefRefPtr<CefFrame> Frame(const std::string& name) {
    return name == "main" ? browser_->GetMainFrame() : browser_->GetFrame(name);
  }

  std::string directory_;
  char previous_[4096];
  CefRefPtr<cefsim::MemoryPageFactory> factory_;
  CefRefPtr<RequestClient> client_;
  CefRefPtr<CefBrowser> browser_;
  CefRefPtr<CefFrame> victim_, evil_;
  int asks_ = 0;
};

const char kMainWithFrames[] =
    "<iframe name='same' src='https://sub.app.test/same.html'></iframe>"
    "<iframe name='cross' src='https://widgets.example/cross.html'></iframe>";

// Each frame asks and gets its own answer: the handler sees the frame that
// asked, though the same-site sub-frame's messages come through the main
// frame; the answer goes into that frame alone.
TEST_F(RequestsTest, EachFrameAsksAndGetsItsOwnAnswer) {
  Open({{"https://app.test/main.html", Page(kMainWithFrames)},
        {"https://sub.app.test/same.html", Page()},
        {"https://widgets.example/cross.html", Page()}});
  for (const char* name : {"main", "same", "cross"}) {
    SCOPED_TRACE(name);
    CefRefPtr<CefFrame> frame = Frame(name);
    ASSERT_TRUE(frame);
    int64 from = 0;
    EXPECT_EQ(Ask(frame, "uCefHost.request('whoami')", &from),
              "ok [\\\"" + frame->GetURL().ToString() + "\\\"]");
    ASSERT_FALSE(client_->asked_by.empty());
    EXPECT_EQ(client_->asked_by.back(), frame->GetIdentifier());
    // The page's own event still comes through its carrier.
    EXPECT_EQ(from, std::string(name) == "cross"
                        ? frame->GetIdentifier()
                        : browser_->GetMainFrame()->GetIdentifier());
  }
  EXPECT_EQ(Ask(Frame("same"), "uCefHost.request('nobody')"),
            "error no-handler");
  EXPECT_TRUE(std::all_of(client_->problems.begin(), client_->problems.end(),
                          [](hostkit::RequestProblemKind kind) {
                            return kind ==
                                   hostkit::RequestProblemKind::kNoHandler;
                          }));
  // Closing detaches every frame after OnBeforeClose, the main frame last,
  // as CEF's CefBrowserInfo::RemoveAllFrames does.
  const int64 main_id = browser_->GetMainFrame()->GetIdentifier();
  browser_->GetHost()->CloseBrowser(true);
  ASSERT_TRUE(RunUntil([&] { return client_->closed; }));
  ASSERT_EQ(client_->detached.size(), 3u);
  EXPECT_EQ(client_->detached.back().first, main_id);
  for (const auto& detached : client_->detached)
    EXPECT_TRUE(detached.second);
}

// A sibling of another origin in the same render process, whose messages
// come through the main frame as the victim's do: it cannot read the
// victim's layer, its guessed token and nonce are refused, a nonce is good
// once, and what it can bind is its own frame only.
TEST_F(RequestsTest, AHostileSiblingCannotActAsTheVictim) {
  const std::string hostile = R"(<script>
const token = 'e'.repeat(32);
const seen = [];
let used;
uCef.addEvent('__uCefHost.challenge', (nonce) => seen.push(nonce));
function tryRead() {
  try { return String(parent.frames[0].uCefHost.request); }
  catch (e) { return e.name; }
}
function send(...args) { client.TriggerEvent(...args); }
</script>)";
  ASSERT_NO_FATAL_FAILURE(OpenWithSibling("same.html", hostile));
  CefRefPtr<CefFrame> victim = victim_;
  CefRefPtr<CefFrame> evil = evil_;
  EXPECT_EQ(Ask(victim, "uCefHost.request('whoami')"),
            "ok [\\\"https://sub.app.test/same.html\\\"]");
  EXPECT_EQ(Ask(evil, "tryRead()"), "ok \\\"SecurityError\\\"");
  client_->problems.clear();
  using Kind = hostkit::RequestProblemKind;
  struct Try {
    const char* label;
    std::string code;
    Kind problem;
  };
  const std::vector<Try> tries = {
      {"a guessed token",
       "send('__uCefHost.request', '1'.repeat(32), 'g.1', 'whoami')",
       Kind::kUnknownToken},
      {"a guessed nonce",
       "send('__uCefHost.hello', token), "
       "send('__uCefHost.proof', token, '2'.repeat(32))",
       Kind::kRefusedProof},
      {"its own nonce, used, then replayed with another token",
       "used = seen[seen.length - 1], "
       "send('__uCefHost.proof', token, used), "
       "send('__uCefHost.hello', 'f'.repeat(32)), "
       "send('__uCefHost.proof', 'f'.repeat(32), used)",
       Kind::kRefusedProof},
      {"a cancel of the victim's request with a guessed token",
       "send('__uCefHost.cancel', '3'.repeat(32), 'x.1')", Kind::kUnknownToken},
  };
  for (const Try& t : tries) {
    SCOPED_TRACE(t.label);
    client_->problems.clear();
    EXPECT_EQ(Ask(evil, "(" + t.code + ", 0)"), "ok 0");
    // The message after the try's own: its effects are in by then.
    Ask(evil, "0");
    ASSERT_FALSE(client_->problems.empty());
    EXPECT_EQ(client_->problems.back(), t.problem);
  }
  // Bound with its own nonce, it asks as itself, never as the victim.
  client_->asked_by.clear();
  Ask(evil, "(send('__uCefHost.request', token, 'e.1', 'whoami'), 0)");
  Ask(evil, "0");
  EXPECT_EQ(client_->asked_by, std::vector<int64>{evil->GetIdentifier()});
  EXPECT_EQ(Ask(victim, "uCefHost.request('whoami')"),
            "ok [\\\"https://sub.app.test/same.html\\\"]");
}

// The hostile sibling's layer is bound; it floods hellos it never proves,
// then repeats one token's hello: the router reports the bounds, sends no
// challenge into the bound frame, and a frame whose layer starts after the
// flood binds and asks at once.
TEST_F(RequestsTest, AnHonestFrameBindsAfterAHelloFlood) {
  const std::string hostile = Page(R"(<script>
const challenges = [];
uCef.addEvent('__uCefHost.challenge', (nonce) => challenges.push(nonce));
function hex(n) { return n.toString(16).padStart(32, '0'); }
function flood(count, same) {
  for (let i = 0; i < count; ++i)
    client.TriggerEvent('__uCefHost.hello', hex(same ? 1 : 1000 + i));
  return 0;
}
</script>)");
  ASSERT_NO_FATAL_FAILURE(OpenWithSibling("blank.html", hostile));
  CefRefPtr<CefFrame> victim = victim_;
  CefRefPtr<CefFrame> evil = evil_;
  EXPECT_EQ(Ask(evil, "uCefHost.request('whoami')"),
            "ok [\\\"https://evil.app.test/evil.html\\\"]");
  client_->problems.clear();
  const std::string challenged = Ask(evil, "challenges.length");
  EXPECT_EQ(Ask(evil, "flood(70, false)"), "ok 0");
  EXPECT_EQ(Ask(evil, "flood(500, true)"), "ok 0");
  EXPECT_EQ(Ask(evil, "challenges.length"), challenged);
  EXPECT_NE(std::count(client_->problems.begin(), client_->problems.end(),
                       hostkit::RequestProblemKind::kTooManyHellos),
            0);
  victim->LoadURL("https://sub.app.test/same.html");
  ASSERT_TRUE(RunUntil(
      [&] { return victim->GetURL() == "https://sub.app.test/same.html"; }));
  client_->asked_by.clear();
  EXPECT_EQ(Ask(victim, "uCefHost.request('whoami', [], {timeout: 10000})"),
            "ok [\\\"https://sub.app.test/same.html\\\"]");
  EXPECT_EQ(client_->asked_by, std::vector<int64>{victim->GetIdentifier()});
}

// A cross-site page hands the nonce it saw to a sibling in the main frame's
// process, which proves it through the main frame: refused, as the main
// frame's process never carries the cross-site frame's messages.
TEST_F(RequestsTest, ANonceHandedAcrossProcessesIsRefused) {
  const std::string evil = R"(<script>
function send(...args) { client.TriggerEvent(...args); return 0; }
</script>)";
  const std::string cross = R"(<script>
const seen = [];
uCef.addEvent('__uCefHost.challenge', (nonce) => seen.push(nonce));
client.TriggerEvent('__uCefHost.hello', 'c'.repeat(32));
</script>)";
  Open({{"https://app.test/main.html",
         "<iframe name='evil' src='https://evil.app.test/evil.html'></iframe>"
         "<iframe name='cross' src='https://widgets.example/cross.html'>"
         "</iframe>"},
        {"https://evil.app.test/evil.html", evil},
        {"https://widgets.example/cross.html", cross}});
  CefRefPtr<CefFrame> evil_frame = Frame("evil");
  CefRefPtr<CefFrame> cross_frame = Frame("cross");
  ASSERT_TRUE(evil_frame && cross_frame);
  std::string nonce;
  ASSERT_TRUE(RunUntil([&] {
    nonce = Ask(cross_frame, "seen.length ? seen[0] : ''");
    return nonce != "ok \\\"\\\"";
  }));
  // "ok \"<nonce>\"" as the page reports it.
  nonce = nonce.substr(5, requests::kNonceHexDigits);
  const std::string token(requests::kTokenHexDigits, 'e');
  client_->problems.clear();
  Ask(evil_frame, "send('__uCefHost.hello', '" + token + "')");
  Ask(evil_frame, "send('__uCefHost.proof', '" + token + "', '" + nonce + "')");
  Ask(evil_frame,
      "send('__uCefHost.request', '" + token + "', 'e.1', 'whoami')");
  Ask(evil_frame, "0");
  EXPECT_EQ(client_->router.BoundFrame(token), nullptr);
  EXPECT_TRUE(client_->asked_by.empty());
  EXPECT_NE(std::count(client_->problems.begin(), client_->problems.end(),
                       hostkit::RequestProblemKind::kRefusedProof),
            0);
}

// The main frame's render process dies with requests pending: they end,
// and an answer afterwards reaches no page (Resolve is false).
TEST_F(RequestsTest, RequestsEndWhenTheMainFramesProcessDies) {
  Open({{"https://app.test/main.html", Page(kMainWithFrames)},
        {"https://sub.app.test/same.html", Page()},
        {"https://widgets.example/cross.html", Page()}});
  Frame("main")->ExecuteJavaScript("uCefHost.request('hold')", "test.js", 1);
  Frame("same")->ExecuteJavaScript("uCefHost.request('hold')", "test.js", 1);
  ASSERT_TRUE(RunUntil([&] { return client_->held.size() == 2; }));
  const std::vector<pid_t> renderers = RendererChildren();
  ASSERT_EQ(renderers.size(), 2u);
  ASSERT_EQ(kill(renderers.front(), SIGKILL), 0);
  ASSERT_TRUE(RunUntil([&] { return client_->terminated == 1; }));
  EXPECT_EQ(client_->cancelled, 2);
  EXPECT_FALSE(client_->held[0].Resolve());
  EXPECT_FALSE(client_->held[1].Resolve());
  EXPECT_EQ(client_->router.PendingCount(), 0u);
}

// A new document in the frame ends its pending request: the handler hears
// of it, the late answer is dropped and reported, and the new document gets
// only its own answer.
TEST_F(RequestsTest, ANavigationDuringARequestEndsIt) {
  Open({{"https://app.test/main.html", Page(kMainWithFrames)},
        {"https://sub.app.test/same.html", Page()},
        {"https://sub.app.test/next.html",
         Page("<script>uCefHost.request('whoami').then((v) => "
              "uCef.triggerEvent('next', v));</script>")},
        {"https://widgets.example/cross.html", Page()}});
  CefRefPtr<CefFrame> same = Frame("same");
  same->ExecuteJavaScript("uCefHost.request('hold')", "test.js", 1);
  ASSERT_TRUE(RunUntil([&] { return client_->held.size() == 1; }));
  same->LoadURL("https://sub.app.test/next.html");
  const std::string next = "https://sub.app.test/next.html";
  ASSERT_TRUE(RunUntil([&] { return Find("next", next); }));
  EXPECT_EQ(client_->cancelled, 1);
  EXPECT_FALSE(client_->held[0].IsLive());
  client_->problems.clear();
  EXPECT_FALSE(client_->held[0].Resolve());
  EXPECT_EQ(client_->problems, std::vector<hostkit::RequestProblemKind>{
                                   hostkit::RequestProblemKind::kLateAnswer});
  EXPECT_EQ(Find("next", next)->arguments, "string \"" + next + "\"");
}

// A document that goes hears pagehide first (Blink's
// Document::DispatchUnloadEvents, from FrameLoader::DetachDocument when its
// frame navigates, and for each sub-frame the main frame's navigation
// detaches), and the request layer ends what it still waits for there: the
// page's own promise rejects with a RequestError whose code is "gone", while
// that document still runs and can tell the host.
TEST_F(RequestsTest, ARequestPendingWhenItsDocumentGoesEndsGoneInThePage) {
  struct Case {
    const char* navigating;
    const char* url;
  };
  const Case cases[] = {
      {"same", "https://sub.app.test/next.html"},
      {"main", "https://app.test/next.html"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.navigating);
    Open({{"https://app.test/main.html", Page(kMainWithFrames)},
          {"https://sub.app.test/same.html", Page()},
          {"https://sub.app.test/next.html", Page()},
          {"https://app.test/next.html", Page()},
          {"https://widgets.example/cross.html", Page()}});
    Frame("same")->ExecuteJavaScript(
        "uCefHost.request('hold').catch((e) => uCef.triggerEvent('ended', "
        "['same', e.code, e instanceof uCefHost.RequestError, "
        "location.pathname]))",
        "test.js", 1);
    ASSERT_TRUE(RunUntil([&] { return client_->held.size() == 1; }));
    EXPECT_FALSE(Find("ended", "same"));
    Frame(c.navigating)->LoadURL(c.url);
    ASSERT_TRUE(RunUntil([&] { return Find("ended", "same"); }));
    EXPECT_EQ(Find("ended", "same")->arguments,
              "string \"same\", string \"gone\", bool true, "
              "string \"/same.html\"");
    ASSERT_TRUE(RunUntil([&] { return client_->cancelled == 1; }));
    EXPECT_FALSE(client_->held[0].IsLive());
    browser_->GetHost()->CloseBrowser(true);
    ASSERT_TRUE(RunUntil([&] { return client_->closed; }));
    client_->held.clear();
    client_ = new RequestClient();
  }
}

// A frame that goes away, its render process with it, ends its requests.
TEST_F(RequestsTest, AFrameRemovedDuringARequestEndsIt) {
  Open({{"https://app.test/main.html", Page(kMainWithFrames)},
        {"https://sub.app.test/same.html", Page()},
        {"https://widgets.example/cross.html", Page()}});
  CefRefPtr<CefFrame> cross = Frame("cross");
  cross->ExecuteJavaScript("uCefHost.request('hold')", "test.js", 1);
  ASSERT_TRUE(RunUntil([&] { return client_->held.size() == 1; }));
  const std::vector<pid_t> renderers = RendererChildren();
  ASSERT_EQ(renderers.size(), 2u);
  ASSERT_EQ(kill(renderers.back(), SIGKILL), 0);
  ASSERT_TRUE(RunUntil([&] { return client_->cancelled == 1; }));
  ASSERT_EQ(client_->detached.size(), 1u);
  EXPECT_EQ(client_->detached[0].first, client_->held_by[0]);
  EXPECT_FALSE(client_->detached[0].second);
  EXPECT_FALSE(client_->held[0].Reject("E", "late"));
  // The rest of the page goes on.
  EXPECT_EQ(Ask(Frame("same"), "uCefHost.request('whoami').then(() => 1)"),
            "ok 1");
}

// The page's timeout and its signal end the request on both sides; the
// page's bound refuses at once.
TEST_F(RequestsTest, TimeoutsSignalsAndTheBound) {
  Open({{"https://app.test/main.html",
         Page("<script>function signal() {"
              "  const s = {aborted: false, reason: undefined, l: [],"
              "    addEventListener(t, f) { this.l.push(f); },"
              "    removeEventListener() {},"
              "    abort(r) { this.aborted = true; this.reason = r;"
              "               this.l.forEach((f) => f()); }};"
              "  setTimeout(() => s.abort('bye'), 20); return s; }"
              "</script>")}});
  CefRefPtr<CefFrame> main = Frame("main");
  EXPECT_EQ(Ask(main, "uCefHost.request('hold', [], {timeout: 50})"),
            "error timeout");
  ASSERT_TRUE(RunUntil([&] { return client_->cancelled == 1; }));
  EXPECT_EQ(Ask(main, "uCefHost.request('hold', [], {signal: signal()})"),
            "error cancelled");
  ASSERT_TRUE(RunUntil([&] { return client_->cancelled == 2; }));
  EXPECT_EQ(client_->router.PendingCount(), 0u);
  EXPECT_EQ(Ask(main,
                "(() => { for (let i = 0; i < 256; ++i) "
                "uCefHost.request('hold', [], {timeout: 0}); "
                "return uCefHost.request('over'); })()"),
            "error too-many");
  ASSERT_TRUE(RunUntil([&] { return client_->held.size() == 258; }));
  EXPECT_EQ(client_->router.PendingCount(), 256u);
}

// A page whose layer starts late, injected by the host after the load: the
// host's early event waits for it instead of being lost.
TEST_F(RequestsTest, EventsWaitForALateScript) {
  Open({{"https://app.test/main.html",
         "<script>uCef.addEvent('early', (v) => "
         "uCef.triggerEvent('got', ['early', v]));</script>"}});
  CefRefPtr<CefFrame> main = Frame("main");
  CefRefPtr<CefListValue> args = CefListValue::Create();
  args->SetInt(0, 7);
  EXPECT_EQ(client_->router.SendEvent(main, "early", args), "");
  // Long enough for what was wrongly sent to arrive: the loop's call
  // returns at once when nothing is ready.
  for (const auto until =
           std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
       std::chrono::steady_clock::now() < until;) {
    CefDoMessageLoopWork();
  }
  EXPECT_FALSE(Find("got", "early"));
  main->ExecuteJavaScript(ReadFile(BRAMBLE_REQUESTS_SCRIPT),
                          "https://app.test/requests.js", 1);
  ASSERT_TRUE(RunUntil([&] { return Find("got", "early"); }));
  EXPECT_EQ(Find("got", "early")->arguments, "string \"early\", double 7");
}

}  // namespace
