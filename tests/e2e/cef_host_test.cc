// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The product under a host written against CEF's own browser-process API
// (CefInitialize, CefBrowserHost, the client's handlers), as a CEF
// application runs it: pages by URL, events both ways through the host kit,
// pages served by the host's scheme handler, a cross-site sub-frame in a
// render process of its own, a page's uncaught
// exception on the console, and a browser closed while events are in
// flight. Tests that need the channel itself use host::RendererHost.
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cefsim/test_api/memory_pages.h"
#include "gtest/gtest.h"
#include "hostkit/call_function_script.h"
#include "hostkit/client_event_decoder.h"
#include "hostkit/client_event_dispatcher.h"
#include "hostkit/value_text.h"
#include "include/cef_app.h"
#include "include/cef_browser.h"
#include "include/cef_client.h"
#include "include/cef_scheme.h"

namespace {

// CEF's name for a page's first iframe when it has no name attribute:
// Blink's unique name (UniqueNameHelper), which CefFrameHostImpl takes.
constexpr char kFirstUnnamed[] = "<!--framePath //<!--frame0-->-->";

struct Received {
  CefRefPtr<CefFrame> frame;
  std::string name;
  std::string arguments;  // Typed text.
};

struct Console {
  cef_log_severity_t level;
  std::string message;
  std::string source;
  int line;
};

class RecordingClient : public CefClient,
                        public CefDisplayHandler,
                        public CefFrameHandler,
                        public CefLifeSpanHandler,
                        public CefLoadHandler,
                        public CefRequestHandler {
 public:
  RecordingClient() {
    events_.SetProblemHandler(
        [](CefRefPtr<CefFrame>, const hostkit::DispatchProblem&) {});
  }

  CefRefPtr<CefDisplayHandler> GetDisplayHandler() override { return this; }
  CefRefPtr<CefFrameHandler> GetFrameHandler() override { return this; }
  CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override { return this; }
  CefRefPtr<CefLoadHandler> GetLoadHandler() override { return this; }
  CefRefPtr<CefRequestHandler> GetRequestHandler() override { return this; }

  bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser,
                                CefRefPtr<CefFrame> frame,
                                CefProcessId source_process,
                                CefRefPtr<CefProcessMessage> message) override {
    EXPECT_EQ(source_process, PID_RENDERER);
    if (closed)
      ++messages_after_close;
    const hostkit::DecodeResult decoded = hostkit::DecodeClientEvent(message);
    EXPECT_EQ(decoded.status, hostkit::DecodeStatus::kDecoded);
    received.push_back(
        {frame, decoded.event.name.ToString(),
         hostkit::DescribeEntries(decoded.event.arguments.list(),
                                  decoded.event.arguments.first())});
    return events_.OnProcessMessageReceived(browser, frame, source_process,
                                            message);
  }

  bool OnConsoleMessage(CefRefPtr<CefBrowser>,
                        cef_log_severity_t level,
                        const CefString& message,
                        const CefString& source,
                        int line) override {
    console.push_back({level, message.ToString(), source.ToString(), line});
    return true;
  }

  void OnFrameCreated(CefRefPtr<CefBrowser>,
                      CefRefPtr<CefFrame> frame) override {
    lifecycle.push_back("created " + Label(frame));
  }
  void OnFrameAttached(CefRefPtr<CefBrowser>,
                       CefRefPtr<CefFrame> frame,
                       bool reattached) override {
    EXPECT_FALSE(reattached);
    lifecycle.push_back("attached " + Label(frame));
  }
  void OnFrameDetached(CefRefPtr<CefBrowser>,
                       CefRefPtr<CefFrame> frame) override {
    EXPECT_FALSE(frame->IsValid());
    detached.push_back(frame->GetName().ToString());
    lifecycle.push_back("detached " + Label(frame));
  }
  void OnMainFrameChanged(CefRefPtr<CefBrowser> changed,
                          CefRefPtr<CefFrame> old_frame,
                          CefRefPtr<CefFrame> new_frame) override {
    lifecycle.push_back("main " + Label(old_frame) + " to " + Label(new_frame) +
                        (changed->IsValid() ? "" : " (browser invalid)"));
  }

  void OnAfterCreated(CefRefPtr<CefBrowser> created) override {
    browser = created;
    lifecycle.push_back("OnAfterCreated");
  }
  bool DoClose(CefRefPtr<CefBrowser>) override {
    ++do_close_calls;
    return false;
  }
  void OnBeforeClose(CefRefPtr<CefBrowser>) override {
    lifecycle.push_back("OnBeforeClose");
    closed = true;
    ++before_close_calls;
    if (quit_on_close)
      CefQuitMessageLoop();
  }

  void OnLoadStart(CefRefPtr<CefBrowser>,
                   CefRefPtr<CefFrame> frame,
                   TransitionType transition_type) override {
    load_order.push_back("start " + frame->GetName().ToString() +
                         (frame->IsMain() ? "(main)" : "") + " " +
                         std::to_string(transition_type));
  }
  void OnLoadEnd(CefRefPtr<CefBrowser>,
                 CefRefPtr<CefFrame> frame,
                 int http_status_code) override {
    load_order.push_back("end " + frame->GetName().ToString() +
                         (frame->IsMain() ? "(main)" : ""));
    // An error page has no response to take a status from; the pages here
    // are served with 200.
    EXPECT_EQ(http_status_code,
              failed_frames.count(frame->GetIdentifier()) ? 0 : 200);
    loads_ended.push_back(frame->GetName().ToString() +
                          (frame->IsMain() ? "(main)" : ""));
  }
  void OnLoadError(CefRefPtr<CefBrowser>,
                   CefRefPtr<CefFrame> frame,
                   ErrorCode error_code,
                   const CefString& error_text,
                   const CefString& failed_url) override {
    load_errors.push_back(error_text.ToString() + " " + failed_url.ToString());
    load_order.push_back("error " + frame->GetName().ToString());
    failed_frames.insert(frame->GetIdentifier());
    EXPECT_NE(error_code, ERR_NONE);
  }

  void OnRenderProcessTerminated(CefRefPtr<CefBrowser>,
                                 TerminationStatus status) override {
    terminations.push_back(status);
  }

  hostkit::ClientEventDispatcher& events() { return events_; }

  CefRefPtr<CefBrowser> browser;
  std::vector<Received> received;
  std::vector<Console> console;
  std::vector<std::string> loads_ended;
  // OnLoadStart (with its transition type), OnLoadError and OnLoadEnd, in
  // the order they came.
  std::vector<std::string> load_order;
  std::vector<std::string> load_errors;
  std::set<int64> failed_frames;
  std::vector<cef_termination_status_t> terminations;
  std::vector<std::string> detached;  // OnFrameDetached's frames' names.
  // CefFrameHandler's and CefLifeSpanHandler's calls in order, a frame by
  // its name or, a main frame, as "main N" by its identifier.
  std::vector<std::string> lifecycle;
  bool closed = false;
  bool quit_on_close = false;
  int do_close_calls = 0;
  int before_close_calls = 0;
  int messages_after_close = 0;

 private:
  static std::string Label(CefRefPtr<CefFrame> frame) {
    if (!frame)
      return "null";
    const std::string name = frame->GetName().ToString();
    return name.empty() ? "main " + std::to_string(frame->GetIdentifier())
                        : name;
  }

  hostkit::ClientEventDispatcher events_;
  IMPLEMENT_REFCOUNTING(RecordingClient);
};

// The render processes this process started and has not reaped, oldest
// first.
std::vector<pid_t> RendererChildren() {
  std::vector<std::pair<unsigned long long, pid_t>> found;
  std::error_code error;
  for (const auto& entry :
       std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos)
      continue;
    std::ifstream stat_file(entry.path() / "stat");
    const std::string stat((std::istreambuf_iterator<char>(stat_file)),
                           std::istreambuf_iterator<char>());
    const size_t name_end = stat.rfind(')');
    if (name_end == std::string::npos)
      continue;
    // The fields after the command's name, from the third on: state, ppid,
    // ... and the start time as the 22nd.
    std::istringstream fields(stat.substr(name_end + 1));
    std::string field;
    std::vector<std::string> values;
    while (fields >> field)
      values.push_back(field);
    if (values.size() < 20 || std::stol(values[1]) != getpid())
      continue;
    std::ifstream command_file(entry.path() / "cmdline");
    const std::string command((std::istreambuf_iterator<char>(command_file)),
                              std::istreambuf_iterator<char>());
    if (command.find("--type=renderer") == std::string::npos)
      continue;
    found.push_back({std::stoull(values[19]), std::stoi(name)});
  }
  std::sort(found.begin(), found.end());
  std::vector<pid_t> pids;
  for (const auto& entry : found)
    pids.push_back(entry.second);
  return pids;
}

// Not yet reaped: a zombie counts.
bool Exists(pid_t pid) {
  return kill(pid, 0) == 0 || errno != ESRCH;
}

pid_t ReadPid(const std::string& path) {
  pid_t pid = 0;
  std::ifstream(path) >> pid;
  return pid;
}

class CefHostTest : public testing::Test {
 protected:
  // The executable CEF starts as each render process.
  virtual std::string Subprocess() { return BRAMBLE_SUBPROCESS; }

  void SetUp() override {
    char name[] = "/tmp/bramble-cef-host-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    directory_ = name;
    // CEF's render processes start in the browser process's directory.
    ASSERT_NE(getcwd(previous_, sizeof(previous_)), nullptr);
    ASSERT_EQ(chdir(directory_.c_str()), 0);
    ASSERT_TRUE(Initialize(nullptr));
    client_ = new RecordingClient();
  }

  bool Initialize(CefRefPtr<CefApp> app) {
    CefSettings settings;
    settings.no_sandbox = true;
    CefString(&settings.browser_subprocess_path) = Subprocess();
    return CefInitialize(CefMainArgs(), settings, app, nullptr);
  }

  void TearDown() override {
    CefShutdown();
    EXPECT_EQ(chdir(previous_), 0);
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }

  void Write(const std::string& name, const std::string& text) {
    std::ofstream(directory_ + "/" + name) << text;
  }
  std::string Url(const std::string& name) {
    return "file://" + directory_ + "/" + name;
  }

  CefRefPtr<CefBrowser> Open(const std::string& url) {
    CefRefPtr<CefBrowser> browser = CefBrowserHost::CreateBrowserSync(
        CefWindowInfo(), client_, url, CefBrowserSettings(), nullptr, nullptr);
    EXPECT_TRUE(browser);
    return browser;
  }

  // Serves |pages| from memory on the tests' two sites, app.test and
  // widgets.example, and opens https://app.test/main.html.
  CefRefPtr<CefBrowser> OpenServed(
      const std::map<std::string, std::string>& pages) {
    CefRefPtr<cefsim::MemoryPageFactory> factory =
        new cefsim::MemoryPageFactory(pages);
    for (const char* host : {"app.test", "widgets.example"})
      EXPECT_TRUE(CefRegisterSchemeHandlerFactory("https", host, factory));
    return Open("https://app.test/main.html");
  }

  // Runs CEF's message loop a round at a time until |done| or the limit.
  // |seconds| bounds a wait that is not expected to fail; long ones are for
  // bulk work under the sanitizers on a loaded machine.
  bool RunUntil(const std::function<bool()>& done, int seconds = 30) {
    const auto limit =
        std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > limit)
        return false;
      CefDoMessageLoopWork();
    }
    return true;
  }

  size_t Count(const std::string& name) {
    size_t count = 0;
    for (const Received& r : client_->received)
      count += r.name == name;
    return count;
  }

  bool MainLoaded() {
    for (const std::string& load : client_->loads_ended) {
      if (load == "(main)")
        return true;
    }
    return false;
  }

  void CloseAndWait(CefRefPtr<CefBrowser> browser) {
    browser->GetHost()->CloseBrowser(false);
    ASSERT_TRUE(RunUntil([&] { return client_->closed; }));
  }

  std::string directory_;
  char previous_[4096];
  CefRefPtr<RecordingClient> client_;
};

// Page to host and host to page, as a CEF host does it: the page's event
// arrives in OnProcessMessageReceived through the main frame, and the host
// kit's DeliverEvent on that frame reaches the page's uCef.addEvent
// callbacks, which answer.
TEST_F(CefHostTest, EventsGoBothWaysThroughTheClient) {
  Write("page.html", R"(<!DOCTYPE html>
<script>
uCef.addEvent('chat', (text, n) => uCef.triggerEvent('echo', [text, n * 2]));
uCef.triggerEvent('ready', ['main', 1]);
</script>)");
  client_->events().SetHandler(
      "ready", [](CefRefPtr<CefFrame> frame, const hostkit::ClientEvent&) {
        CefRefPtr<CefListValue> args = CefListValue::Create();
        args->SetString(0, "hi \"there\"\u2028</script>");
        args->SetInt(1, 21);
        EXPECT_EQ(hostkit::DeliverEvent(frame, "chat", args), "");
      });
  CefRefPtr<CefBrowser> browser = Open(Url("page.html"));
  ASSERT_TRUE(RunUntil([&] { return Count("echo") == 1; }));
  ASSERT_EQ(client_->received.size(), 2u);
  EXPECT_EQ(client_->received[0].name, "ready");
  EXPECT_EQ(client_->received[0].arguments, "string \"main\", double 1");
  EXPECT_EQ(client_->received[0].frame->GetIdentifier(),
            browser->GetMainFrame()->GetIdentifier());
  EXPECT_EQ(client_->received[1].arguments,
            "string \"hi \\\"there\\\"\\u2028</script>\", double 42");
  EXPECT_EQ(client_->browser.get(), browser.get());
  CloseAndWait(browser);
  EXPECT_EQ(client_->do_close_calls, 1);
  EXPECT_EQ(client_->before_close_calls, 1);
}

// CefFrame::SendProcessMessage(PID_RENDERER, ...) from the browser process
// reaches the render process (CefFrameHostImpl::SendProcessMessage, then
// CefFrameImpl::SendMessage), where the product's handler takes none: the
// message is given up at once, the renderer goes on, and the events before
// and after it all arrive, in order. A message for the browser process
// itself is not sent anywhere.
TEST_F(CefHostTest, AMessageToTheRendererIsHandledByNoneAndLosesNothing) {
  Write("page.html", R"(<!DOCTYPE html>
<script>
uCef.addEvent('chat', (n) => uCef.triggerEvent('echo', [n]));
uCef.triggerEvent('ready', []);
</script>)");
  CefRefPtr<CefBrowser> browser = Open(Url("page.html"));
  ASSERT_TRUE(RunUntil([&] { return Count("ready") == 1; }));
  CefRefPtr<CefFrame> main = browser->GetMainFrame();
  for (int i = 0; i < 3; ++i) {
    CefRefPtr<CefListValue> args = CefListValue::Create();
    args->SetInt(0, i);
    EXPECT_EQ(hostkit::DeliverEvent(main, "chat", args), "");
    CefRefPtr<CefProcessMessage> message =
        CefProcessMessage::Create(i == 1 ? "ToBrowser" : "ToRenderer");
    message->GetArgumentList()->SetString(0, "payload");
    main->SendProcessMessage(i == 1 ? PID_BROWSER : PID_RENDERER, message);
    EXPECT_EQ(message->IsValid(), i == 1);
  }
  ASSERT_TRUE(RunUntil([&] { return Count("echo") == 3; }));
  std::vector<std::string> echoes;
  for (const Received& r : client_->received) {
    if (r.name == "echo")
      echoes.push_back(r.arguments);
  }
  EXPECT_EQ(echoes,
            (std::vector<std::string>{"double 0", "double 1", "double 2"}));
  EXPECT_TRUE(browser->IsValid());
  CloseAndWait(browser);
  EXPECT_EQ(client_->before_close_calls, 1);
}

// Page code that answers the host's 'who' with 'me' and says 'ready'.
std::string AnsweringPage(const std::string& who) {
  return "<script>uCef.addEvent('who', () => uCef.triggerEvent('me', ['" + who +
         "']));\nuCef.triggerEvent('ready', ['" + who + "']);</script>";
}

// Pages served as a CEF host serves its own, by a scheme handler factory
// over https. A same-site sub-frame (another host of the registrable
// domain) shares the main frame's renderer, so its events come through the
// main frame; a cross-site one runs in a renderer of its own (Chromium's
// site isolation, SiteInfo::GetSiteForURLInternal), where the main frame
// is remote, so its events come through that frame itself and the host's
// answer goes back to it. Sub-frames' OnLoadEnd come before the main
// frame's, as its load event waits for theirs.
TEST_F(CefHostTest, ACrossSiteSubFrameSpeaksThroughItsOwnFrame) {
  const std::map<std::string, std::string> pages = {
      {"https://app.test/main.html",
       "<script src=gone.js></script><script src=app.js></script>\n"
       "<iframe src='https://sub.app.test/same.html'></iframe>\n"
       "<iframe name='other' src='https://widgets.example/cross.html'>"
       "</iframe>"},
      {"https://app.test/app.js",
       "uCef.addEvent('who', () => uCef.triggerEvent('me', ['main']));\n"
       "uCef.triggerEvent('ready', ['main']);"},
      {"https://sub.app.test/same.html", AnsweringPage("same")},
      {"https://widgets.example/cross.html", AnsweringPage("cross")},
  };
  CefRefPtr<cefsim::MemoryPageFactory> factory =
      new cefsim::MemoryPageFactory(pages);
  for (const char* host : {"app.test", "sub.app.test", "widgets.example"})
    ASSERT_TRUE(CefRegisterSchemeHandlerFactory("https", host, factory));
  client_->events().SetHandler(
      "ready", [](CefRefPtr<CefFrame> frame, const hostkit::ClientEvent&) {
        hostkit::DeliverEvent(frame, "who", CefListValue::Create());
      });
  CefRefPtr<CefBrowser> browser = Open("https://app.test/main.html");
  ASSERT_TRUE(RunUntil([&] { return Count("me") == 3; }));
  ASSERT_TRUE(RunUntil([&] { return MainLoaded(); }));

  CefRefPtr<CefFrame> main = browser->GetMainFrame();
  CefRefPtr<CefFrame> same = browser->GetFrame(kFirstUnnamed);
  CefRefPtr<CefFrame> cross = browser->GetFrame("other");
  ASSERT_TRUE(main && same && cross);
  EXPECT_EQ(browser->GetFrameCount(), 3u);
  EXPECT_EQ(cross->GetParent()->GetIdentifier(), main->GetIdentifier());
  EXPECT_FALSE(cross->IsMain());
  EXPECT_EQ(same->GetURL().ToString(), "https://sub.app.test/same.html");
  EXPECT_EQ(cross->GetURL().ToString(), "https://widgets.example/cross.html");
  for (const Received& r : client_->received) {
    SCOPED_TRACE(r.name + " " + r.arguments);
    const bool from_cross = r.arguments == "string \"cross\"";
    EXPECT_EQ(r.frame->GetIdentifier(),
              (from_cross ? cross : main)->GetIdentifier());
  }
  // Each answer reached the frame the event came through.
  EXPECT_EQ(Count("ready"), 3u);
  ASSERT_EQ(client_->loads_ended.size(), 3u);
  EXPECT_EQ(client_->loads_ended.back(), "(main)");
  EXPECT_TRUE(client_->load_errors.empty());
  // A script the handler answers with 404 is not run (HTML's fetch of a
  // classic script wants an ok status); the next one is. The failure is a
  // network message, which Blink keeps from the host
  // (FrameConsole::ReportMessageToClient).
  EXPECT_TRUE(client_->console.empty());
  CloseAndWait(browser);
}

// What each page and script decodes with, through the scheme handler's
// CefResponse as CEF hands it to Blink (MakeResponseHeaders' Content-Type):
// the response's charset first; a script without one takes its document's
// (ScriptResource), a same-origin sub-frame its parent's
// (BuildTextResourceDecoder, CanReferToParentFrameEncoding), a meta what it
// declares, anything else windows-1252. A text/plain document runs no
// script (DocumentInit's text document).
TEST_F(CefHostTest, PagesAndScriptsDecodeWithTheEncodingBlinkPicks) {
  const std::string e_acute = "\xC3\xA9";          // é in UTF-8.
  const std::string as_1252 = "\xC3\x83\xC2\xA9";  // The same bytes as "Ã©".
  auto tell = [&](const std::string& who) {
    return "uCef.triggerEvent('text', ['" + who + "', '" + e_acute + "']);";
  };
  auto page = [&](const std::string& who) {
    return "<script>" + tell(who) + "</script>";
  };
  CefRefPtr<cefsim::MemoryPageFactory> factory = new cefsim::MemoryPageFactory(
      std::map<std::string, cefsim::MemoryPageFactory::Page>{
          {"https://app.test/main.html",
           {page("main") +
                "<script src=inherits.js></script>"
                "<script src=own.js></script>"
                "<iframe src=same.html></iframe>"
                "<iframe src='https://sub.app.test/other.html'></iframe>"
                "<iframe src='https://sub.app.test/meta.html'></iframe>"
                "<iframe src=plain.txt></iframe>",
            "text/html", "utf-8"}},
          {"https://app.test/inherits.js",
           {tell("inherits.js"), "text/javascript", ""}},
          {"https://app.test/own.js",
           {tell("own.js"), "text/javascript", "latin1"}},
          {"https://app.test/same.html", {page("same"), "text/html", ""}},
          {"https://sub.app.test/other.html", {page("other"), "text/html", ""}},
          {"https://sub.app.test/meta.html",
           {"<meta charset=utf-8>" + page("meta"), "text/html", ""}},
          {"https://app.test/plain.txt",
           {page("plain"), "text/plain", "utf-8"}},
      });
  for (const char* host : {"app.test", "sub.app.test"})
    ASSERT_TRUE(CefRegisterSchemeHandlerFactory("https", host, factory));
  CefRefPtr<CefBrowser> browser = Open("https://app.test/main.html");
  ASSERT_TRUE(RunUntil([&] { return Count("text") == 6 && MainLoaded(); }));
  std::map<std::string, std::string> heard;
  for (const Received& r : client_->received)
    heard[r.arguments.substr(0, r.arguments.find(','))] = r.arguments;
  const std::map<std::string, std::string> expected = {
      {"main", e_acute}, {"inherits.js", e_acute}, {"own.js", as_1252},
      {"same", e_acute}, {"other", as_1252},       {"meta", e_acute},
  };
  for (const auto& entry : expected) {
    SCOPED_TRACE(entry.first);
    EXPECT_EQ(
        heard["string \"" + entry.first + "\""],
        "string \"" + entry.first + "\", string \"" + entry.second + "\"");
  }
  EXPECT_EQ(heard.count("string \"plain\""), 0u);
  CloseAndWait(browser);
}

// Every file: URL is one site whatever its host (SiteInfo::
// GetSiteForURLInternal skips file: hosts), so a file: page's sub-frame on
// another local host shares its renderer: its events come through the main
// frame.
TEST_F(CefHostTest, FileFramesOnAnotherLocalHostShareTheMainRenderer) {
  Write("local.html", AnsweringPage("local"));
  Write("main.html", AnsweringPage("main") +
                         "<iframe name='other' src='file://other.localhost" +
                         directory_ + "/local.html'></iframe>");
  client_->events().SetHandler(
      "ready", [](CefRefPtr<CefFrame> frame, const hostkit::ClientEvent&) {
        hostkit::DeliverEvent(frame, "who", CefListValue::Create());
      });
  CefRefPtr<CefBrowser> browser = Open(Url("main.html"));
  ASSERT_TRUE(RunUntil([&] { return Count("me") == 2 && MainLoaded(); }));
  CefRefPtr<CefFrame> other = browser->GetFrame("other");
  ASSERT_TRUE(other);
  EXPECT_EQ(other->GetURL().ToString(),
            "file://other.localhost" + directory_ + "/local.html");
  for (const Received& r : client_->received) {
    SCOPED_TRACE(r.name + " " + r.arguments);
    EXPECT_TRUE(r.frame->IsMain());
  }
  CloseAndWait(browser);
}

// Where a page's uncaught exception reaches a CEF host: the display
// handler's console, as an error with the script's URL and line (Chromium's
// console message, forwarded by CEF's browser_contents_delegate.cc). A
// host's ExecuteJavaScript that throws lands there too.
TEST_F(CefHostTest, AnUncaughtExceptionReachesOnConsoleMessage) {
  Write("lib.js",
        "// a library\nfunction boom() {\n  throw new Error('boom');\n}\n");
  Write("page.html",
        "<script src=lib.js></script>\n<script>\nboom();\n</script>\n"
        "<script>uCef.triggerEvent('after', []);</script>\n"
        "<script>\n\n  missing();\n</script>");
  CefRefPtr<CefBrowser> browser = Open(Url("page.html"));
  ASSERT_TRUE(RunUntil([&] { return Count("after") == 1; }));
  ASSERT_TRUE(RunUntil([&] { return !client_->console.empty(); }));
  const Console& thrown = client_->console[0];
  EXPECT_EQ(thrown.level, LOGSEVERITY_ERROR);
  EXPECT_EQ(thrown.message, "Uncaught Error: boom");
  EXPECT_EQ(thrown.source, Url("lib.js"));
  EXPECT_EQ(thrown.line, 3);
  // An inline script's error names the document and the document's line.
  ASSERT_TRUE(RunUntil([&] { return client_->console.size() == 2; }));
  EXPECT_EQ(client_->console[1].message,
            "Uncaught ReferenceError: missing is not defined");
  EXPECT_EQ(client_->console[1].source, Url("page.html"));
  EXPECT_EQ(client_->console[1].line, 8);

  browser->GetMainFrame()->ExecuteJavaScript("null.x;", "host.js", 1);
  ASSERT_TRUE(RunUntil([&] { return client_->console.size() == 3; }));
  EXPECT_NE(client_->console[2].message.find("Uncaught TypeError"),
            std::string::npos)
      << client_->console[2].message;
  EXPECT_EQ(client_->console[2].source, "host.js");
  CloseAndWait(browser);
}

// A page's console calls reach the display handler in the browser process
// over the channel, with CEF 108's levels (CefBrowserContentsDelegate::
// DidAddMessageToConsole over Blink's ConsoleMessageLevel) and the calling
// script's URL and line; one made by a timer arrives while the host waits,
// as the renderer runs the page's tasks between requests.
TEST_F(CefHostTest, ConsoleCallsReachOnConsoleMessage) {
  Write("page.html",
        "<script>\nconsole.log('hello', 1, [2, 3]);\nconsole.debug('d');\n"
        "setTimeout(() => console.warn('later'), 20);\n</script>");
  CefRefPtr<CefBrowser> browser = Open(Url("page.html"));
  ASSERT_TRUE(RunUntil([&] { return client_->console.size() == 3; }));
  const struct {
    cef_log_severity_t level;
    const char* message;
    int line;
  } expected[] = {{LOGSEVERITY_INFO, "hello 1 2,3", 2},
                  {LOGSEVERITY_DEBUG, "d", 3},
                  {LOGSEVERITY_WARNING, "later", 4}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(expected[i].message);
    EXPECT_EQ(client_->console[i].level, expected[i].level);
    EXPECT_EQ(client_->console[i].message, expected[i].message);
    EXPECT_EQ(client_->console[i].source, Url("page.html"));
    EXPECT_EQ(client_->console[i].line, expected[i].line);
  }
  CloseAndWait(browser);
}

// An inline script is compiled at its place in the document (Blink's
// ClassicScript takes the element's TextPosition from ScriptLoader into
// ScriptSourceCode, and V8ScriptRunner hands it to the ScriptOrigin): on
// the line it starts on, columns count UTF-16 units from the line's start;
// later lines are the document's too. The page says it is UTF-8, or its
// bytes would be windows-1252 characters, one unit each.
TEST_F(CefHostTest, AnInlineScriptsColumnsAreTheDocuments) {
  Write("page.html",
        "<meta charset=utf-8>"
        "<script>onerror = (m, s, l, c) => console.log(`${l}:${c}`);</script>\n"
        "<p>\xC3\xA9\xF0\x9F\x98\x80</p><script>missing();</script>\n"
        "<b>x</b>  <script>\nlet s = 1; throw 2;</script>\n"
        "<i>y</i><script>console.log(new Error('e').stack.split('\\n')[1]);"
        "</script>");
  CefRefPtr<CefBrowser> browser = Open(Url("page.html"));
  std::vector<std::string> places;
  ASSERT_TRUE(RunUntil([&] {
    places.clear();
    for (const Console& line : client_->console) {
      if (line.level == LOGSEVERITY_INFO)
        places.push_back(line.message);
    }
    return places.size() == 3;
  }));
  EXPECT_EQ(places,
            (std::vector<std::string>{"2:19", "4:12",
                                      "    at " + Url("page.html") + ":5:29"}));
  CloseAndWait(browser);
}

// Appends the switch in the browser process only, as the host guide asks.
class FileAccessApp : public CefApp {
 public:
  void OnBeforeCommandLineProcessing(
      const CefString& process_type,
      CefRefPtr<CefCommandLine> command_line) override {
    if (process_type.empty())
      command_line->AppendSwitch("allow-file-access-from-files");
  }

 private:
  IMPLEMENT_REFCOUNTING(FileAccessApp);
};

// Chromium's browser process reads --allow-file-access-from-files into the
// page's WebPreferences (WebContentsImpl::ComputeWebPreferences); the copy
// that the product appends in its renderer changes nothing. Without it a
// file: page's origin is null (DocumentLoader::CalculateOrigin), so a
// sub-frame from the same folder cannot reach it: a SecurityError.
TEST_F(CefHostTest, FilePagesReachEachOtherOnlyWhenTheBrowserProcessAllows) {
  Write("sub.html", "<p>sub</p>");
  Write("main.html",
        "<script>var secret = 'shared';</script><iframe src=sub.html>"
        "</iframe>");
  for (const bool allowed : {false, true}) {
    SCOPED_TRACE(allowed ? "switch in the browser process" : "no switch");
    if (allowed) {
      CefShutdown();
      ASSERT_TRUE(Initialize(new FileAccessApp()));
      client_ = new RecordingClient();
    }
    CefRefPtr<CefBrowser> browser = Open(Url("main.html"));
    ASSERT_TRUE(RunUntil([&] { return MainLoaded(); }));
    CefRefPtr<CefFrame> sub = browser->GetFrame(kFirstUnnamed);
    ASSERT_TRUE(sub);
    sub->ExecuteJavaScript(
        "var read; try { read = String(parent.secret); }"
        "catch (e) { read = e.name + ': ' + e.message; }"
        "uCef.triggerEvent('read', [read]);",
        sub->GetURL(), 1);
    ASSERT_TRUE(RunUntil([&] { return Count("read") == 1; }));
    EXPECT_EQ(client_->received.back().arguments,
              allowed ? "string \"shared\""
                      : "string \"SecurityError: Blocked a frame with origin "
                        "\\\"null\\\" from accessing a cross-origin "
                        "frame.\"");
    CloseAndWait(browser);
  }
}

// The page reader: scripts run in document order, inline or by src, and one
// that does not load is skipped while the next still runs, with nothing on
// the host's console (FrameConsole::ReportMessageToClient drops Blink's
// network messages);
// a data: page may not load file: scripts (Chromium refuses local resources
// to a page that is not itself a file); a main document that cannot be read
// is a load error.
TEST_F(CefHostTest, ScriptsRunInOrderAndWhatCannotLoadIsSkipped) {
  Write("one.js", "uCef.triggerEvent('order', [1]);");
  Write(
      "page.html",
      "<!-- <script>uCef.triggerEvent('commented', []);</script> -->\n"
      "<SCRIPT SRC=\"one.js\"></SCRIPT>\n"
      "<script type=text/template>uCef.triggerEvent('template', []);</script>\n"
      "<script src=missing.js></script>\n"
      "<script>uCef.triggerEvent('order', [2]);</script>");
  CefRefPtr<CefBrowser> browser = Open(Url("page.html"));
  ASSERT_TRUE(RunUntil([&] { return Count("order") == 2 && MainLoaded(); }));
  EXPECT_EQ(client_->received[0].arguments, "double 1");
  EXPECT_EQ(client_->received[1].arguments, "double 2");
  EXPECT_EQ(Count("commented") + Count("template"), 0u);
  EXPECT_TRUE(client_->console.empty());
  CloseAndWait(browser);

  client_ = new RecordingClient();
  const std::string data_page = "data:text/html,<script src='" + Url("one.js") +
                                "'></script><script>uCef.triggerEvent('inline',"
                                " [])</script>";
  browser = Open(data_page);
  ASSERT_TRUE(RunUntil([&] { return Count("inline") == 1; }));
  EXPECT_EQ(Count("order"), 0u);
  ASSERT_FALSE(client_->console.empty());
  EXPECT_EQ(client_->console[0].message,
            "Not allowed to load local resource: " + Url("one.js"));
  CloseAndWait(browser);

  client_ = new RecordingClient();
  browser = Open(Url("nope.html"));
  ASSERT_TRUE(RunUntil([&] { return !client_->load_errors.empty(); }));
  EXPECT_EQ(client_->load_errors[0], "ERR_FILE_NOT_FOUND " + Url("nope.html"));
  // Its error page loads, as a sub-frame's does.
  ASSERT_TRUE(RunUntil([&] { return MainLoaded(); }));
  CloseAndWait(browser);
}

// A sub-frame whose document does not load gets OnLoadError (CEF's
// DidFinishNavigation, libcef/browser/browser_contents_delegate.cc), its
// text the error's short name (net::ErrorToShortString, which CEF's
// OnLoadError passes: "ERR_FILE_NOT_FOUND", never "net::..."); as
// Chromium commits an error page there (content/browser/renderer_host/
// navigation_request.cc), a document of its own, where a host's script
// runs, and when that page has loaded CEF's DidFinishLoad calls OnLoadEnd
// with status 0, no response having come. The main frame's OnLoadEnd waits
// for it as for any sub-frame. The same holds for a page no scheme handler
// serves, which fails as with no network.
TEST_F(CefHostTest, ASubFrameThatFailsToLoadGetsAnErrorPageThatLoads) {
  Write("page.html",
        "<script>uCef.triggerEvent('ready', []);</script>\n"
        "<iframe src=missing.html></iframe>"
        "<iframe src='https://nowhere.example/'></iframe>");
  CefRefPtr<CefBrowser> browser = Open(Url("page.html"));
  ASSERT_TRUE(RunUntil([&] { return MainLoaded(); }));
  EXPECT_EQ(client_->load_errors,
            (std::vector<std::string>{
                "ERR_FILE_NOT_FOUND " + Url("missing.html"),
                "ERR_NAME_NOT_RESOLVED https://nowhere.example/"}));
  ASSERT_EQ(client_->loads_ended.size(), 3u);
  EXPECT_EQ(client_->loads_ended.back(), "(main)");
  CefRefPtr<CefFrame> failed = browser->GetFrame(kFirstUnnamed);
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->GetURL().ToString(), Url("missing.html"));
  failed->ExecuteJavaScript("client.TriggerEvent('alive', typeof uCef);",
                            "host.js", 1);
  ASSERT_TRUE(RunUntil([&] { return Count("alive") == 1; }));
  EXPECT_EQ(client_->received.back().arguments, "string \"object\"");
  EXPECT_EQ(client_->loads_ended.size(), 3u);
  CloseAndWait(browser);
}

// A browser and LoadURL navigate to the URL as GURL canonicalizes it
// (url_canon_stdurl.cc: the host lowercased, the default port dropped, an
// empty path "/"), and that URL is the one the handler is asked for and the
// frame reports (CefFrameHostImpl::GetURL).
TEST_F(CefHostTest, UrlsAreCanonicalWhereTheyAreLoadedAndReported) {
  CefRefPtr<cefsim::MemoryPageFactory> factory = new cefsim::MemoryPageFactory({
      {"https://app.test/", "<script>uCef.triggerEvent('root', [])</script>"},
      {"https://app.test/b/c.html",
       "<script>uCef.triggerEvent('c', [])</script>"},
  });
  ASSERT_TRUE(CefRegisterSchemeHandlerFactory("https", "app.test", factory));
  CefRefPtr<CefBrowser> browser = Open("https://App.Test:443");
  ASSERT_TRUE(RunUntil([&] { return MainLoaded(); }));
  EXPECT_EQ(Count("root"), 1u);
  EXPECT_EQ(browser->GetMainFrame()->GetURL().ToString(), "https://app.test/");
  client_->loads_ended.clear();
  client_->load_order.clear();
  browser->GetMainFrame()->LoadURL("HTTPS://app.TEST/a/../b/./c.html");
  ASSERT_TRUE(RunUntil([&] { return MainLoaded(); }));
  EXPECT_EQ(Count("c"), 1u);
  // The main frame's LoadURL starts as CEF's kPageTransitionExplicit.
  ASSERT_FALSE(client_->load_order.empty());
  EXPECT_EQ(
      client_->load_order.front(),
      "start (main) " + std::to_string(TT_EXPLICIT | TT_DIRECT_LOAD_FLAG));
  EXPECT_EQ(browser->GetMainFrame()->GetURL().ToString(),
            "https://app.test/b/c.html");
  CloseAndWait(browser);
}

// A main document that a handler redirects is the one at the end of the
// redirects (StreamReaderURLLoader follows them; the navigation commits
// the last URL): the frame reports that URL, and a redirect to another
// site commits in that site's render process, as a navigation does whose
// final URL's site differs (NavigationRequest::OnRequestRedirected picks
// the render process anew).
TEST_F(CefHostTest, ARedirectedDocumentIsTheOneItLeadsTo) {
  CefRefPtr<cefsim::MemoryPageFactory> factory = new cefsim::MemoryPageFactory(
      {{"https://widgets.example/landed.html",
        "<script>uCef.triggerEvent('landed', [location.href])</script>"},
       {"https://app.test/back.html",
        "<script>uCef.triggerEvent('back', [location.href])</script>"}});
  factory->AddRedirect("https://app.test/go",
                       "https://widgets.example/landed.html");
  factory->AddRedirect("https://widgets.example/bounce",
                       "//app.test/back.html");
  for (const char* host : {"app.test", "widgets.example"})
    ASSERT_TRUE(CefRegisterSchemeHandlerFactory("https", host, factory));
  CefRefPtr<CefBrowser> browser = Open("https://app.test/go");
  ASSERT_TRUE(RunUntil([&] { return Count("landed") == 1; }));
  EXPECT_EQ(client_->received.back().arguments,
            "string \"https://widgets.example/landed.html\"");
  EXPECT_EQ(browser->GetMainFrame()->GetURL().ToString(),
            "https://widgets.example/landed.html");
  ASSERT_TRUE(RunUntil([&] { return MainLoaded(); }));

  const int64 first_main = browser->GetMainFrame()->GetIdentifier();
  browser->GetMainFrame()->LoadURL("https://widgets.example/bounce");
  ASSERT_TRUE(RunUntil([&] { return Count("back") == 1; }));
  EXPECT_EQ(client_->received.back().arguments,
            "string \"https://app.test/back.html\"");
  EXPECT_EQ(browser->GetMainFrame()->GetURL().ToString(),
            "https://app.test/back.html");
  // Another site's process: a new main frame object.
  EXPECT_NE(browser->GetMainFrame()->GetIdentifier(), first_main);
  CloseAndWait(browser);
}

// OnLoadStart comes for a document that committed, before its OnLoadEnd,
// with the navigation's transition type: TT_EXPLICIT | TT_DIRECT_LOAD_FLAG
// for the browser's own load and the main frame's LoadURL, as CEF gives
// them (CefFrameHostImpl::kPageTransitionExplicit), TT_AUTO_SUBFRAME for an
// iframe's first document and TT_MANUAL_SUBFRAME for a sub-frame's LoadURL,
// as the renderer commits them (RenderFrameImpl's commit params); a failed
// navigation has none, its error page only OnLoadError and OnLoadEnd
// (CefBrowserContentsDelegate::DidFinishNavigation, DidFinishLoad,
// libcef/browser/browser_contents_delegate.cc).
TEST_F(CefHostTest, LoadsStartWhenTheirDocumentCommits) {
  Write("sub.html", "<p>sub</p>");
  Write("page.html",
        "<iframe name=good src=sub.html></iframe>"
        "<iframe name=bad src=missing.html></iframe>");
  CefRefPtr<CefBrowser> browser = Open(Url("page.html"));
  ASSERT_TRUE(RunUntil([&] { return MainLoaded(); }));
  const std::string explicit_load =
      " " + std::to_string(TT_EXPLICIT | TT_DIRECT_LOAD_FLAG);
  const std::string subframe_load = " " + std::to_string(TT_AUTO_SUBFRAME);
  std::vector<std::string> order = client_->load_order;
  std::sort(order.begin(), order.end());
  EXPECT_EQ(order,
            (std::vector<std::string>{
                "end (main)", "end bad", "end good", "error bad",
                "start (main)" + explicit_load, "start good" + subframe_load}));
  const auto at = [&](const std::string& entry) {
    const auto& log = client_->load_order;
    return std::find(log.begin(), log.end(), entry) - log.begin();
  };
  EXPECT_LT(at("start good" + subframe_load), at("end good"));
  EXPECT_LT(at("error bad"), at("end bad"));
  EXPECT_EQ(client_->load_order.back(), "end (main)");

  client_->load_order.clear();
  browser->GetFrame("good")->LoadURL(Url("sub.html"));
  ASSERT_TRUE(RunUntil([&] { return client_->load_order.size() == 2; }));
  EXPECT_EQ(
      client_->load_order,
      (std::vector<std::string>{
          "start good " + std::to_string(TT_MANUAL_SUBFRAME), "end good"}));
  CloseAndWait(browser);
}

// https://app.test/main.html with a same-site sub-frame, "same", and a
// cross-site one, "other", and a page |next| at |next_url| to go to.
std::map<std::string, std::string> PagesWithTwoSubFrames(
    const std::string& next_url,
    const std::string& next) {
  return {
      {"https://app.test/main.html",
       "<iframe name=same src=same.html></iframe>"
       "<iframe name=other src='https://widgets.example/cross.html'></iframe>"},
      {"https://app.test/same.html", "<p>same"},
      {"https://widgets.example/cross.html", "<p>cross"},
      {next_url, next},
  };
}

// When the main frame's next document commits, the old one's sub-frames
// are detached: in the renderer as Blink's FrameLoader::DetachDocument does
// (the new document has no frames), in the browser process as CEF's
// CefBrowserInfo::RemoveFrame does (OnFrameDetached for each, and they are
// gone from the browser's frames); the cross-site one's renderer, left
// with no frame, ends.
TEST_F(CefHostTest, AMainFrameNavigationDetachesTheOldDocumentsSubFrames) {
  CefRefPtr<CefBrowser> browser = OpenServed(PagesWithTwoSubFrames(
      "https://app.test/next.html",
      "<script>uCef.triggerEvent('next', [window.length, frames[0] === "
      "undefined])</script>"));
  ASSERT_TRUE(RunUntil([&] { return MainLoaded(); }));
  CefRefPtr<CefFrame> same = browser->GetFrame("same");
  CefRefPtr<CefFrame> other = browser->GetFrame("other");
  ASSERT_TRUE(same && other);
  const std::vector<pid_t> renderers = RendererChildren();
  ASSERT_EQ(renderers.size(), 2u);
  EXPECT_TRUE(client_->detached.empty());

  browser->GetMainFrame()->LoadURL("https://app.test/next.html");
  ASSERT_TRUE(RunUntil([&] { return Count("next") == 1; }));
  EXPECT_EQ(client_->received.back().arguments, "double 0, bool true");
  EXPECT_EQ(client_->detached, (std::vector<std::string>{"same", "other"}));
  EXPECT_FALSE(same->IsValid());
  EXPECT_FALSE(other->IsValid());
  EXPECT_FALSE(browser->GetFrame("same"));
  std::vector<int64> ids;
  browser->GetFrameIdentifiers(ids);
  EXPECT_EQ(ids, std::vector<int64>{browser->GetMainFrame()->GetIdentifier()});
  ASSERT_TRUE(RunUntil([&] { return !Exists(renderers.back()); }));
  EXPECT_TRUE(Exists(renderers.front()));
  CloseAndWait(browser);
  // Closing detaches the main frame too, as CEF 108's
  // CefBrowserInfo::RemoveAllFrames does through SetMainFrame(nullptr).
  EXPECT_EQ(client_->detached, (std::vector<std::string>{"same", "other", ""}));
}

// CefFrameHandler's calls in CEF 108's order (include/cef_frame_handler.h;
// CefBrowserInfo::MaybeCreateFrame, SetMainFrame and RemoveAllFrames,
// CefFrameHostImpl::FrameAttached): a new browser's main frame is created
// and made the main frame before OnAfterCreated, then attached, and its
// sub-frames created and attached; a navigation to another render process
// creates and attaches a new main frame, detaches the old document's
// frames, sub-frames first, and changes the main frame from the old to the
// new; closing, after OnBeforeClose, detaches every frame, the main frame
// last, and leaves the browser with none.
TEST_F(CefHostTest, FrameHandlerCallsComeInCefsOrder) {
  CefRefPtr<CefBrowser> browser = OpenServed(
      PagesWithTwoSubFrames("https://widgets.example/next.html",
                            "<script>uCef.triggerEvent('next', [])</script>"));
  ASSERT_TRUE(RunUntil([&] { return MainLoaded(); }));
  const std::string first =
      "main " + std::to_string(browser->GetMainFrame()->GetIdentifier());
  EXPECT_EQ(client_->lifecycle,
            (std::vector<std::string>{
                "created " + first, "main null to " + first, "OnAfterCreated",
                "attached " + first, "created same", "attached same",
                "created other", "attached other"}));

  client_->lifecycle.clear();
  browser->GetMainFrame()->LoadURL("https://widgets.example/next.html");
  ASSERT_TRUE(RunUntil([&] { return Count("next") == 1; }));
  const std::string second =
      "main " + std::to_string(browser->GetMainFrame()->GetIdentifier());
  ASSERT_NE(first, second);
  EXPECT_EQ(client_->lifecycle,
            (std::vector<std::string>{"created " + second, "attached " + second,
                                      "detached same", "detached other",
                                      "detached " + first,
                                      "main " + first + " to " + second}));

  client_->lifecycle.clear();
  CloseAndWait(browser);
  EXPECT_EQ(client_->lifecycle,
            (std::vector<std::string>{
                "OnBeforeClose", "detached " + second,
                "main " + second + " to null (browser invalid)"}));
}

// A host that navigates the main frame and then answers the document that
// asked: the old document runs until the new one commits, so the answer
// reaches the document that asked, or none, never the next one. Across
// processes the main frame is a new CefFrame at commit (CEF's
// CefBrowserInfo::MaybeCreateFrame and SetMainFrame, which detaches the
// old one): the old object is invalid and sends nothing.
TEST_F(CefHostTest, AnAnswerAfterLoadUrlNeverReachesTheNextDocument) {
  const char kPage[] =
      "<script>uCef.addEvent('answer', (s) => uCef.triggerEvent('got', "
      "[location.origin, s])); uCef.triggerEvent('ready', "
      "[location.origin]);</script>";
  struct Case {
    const char* next;
    bool cross_process;
  };
  const Case cases[] = {
      {"https://widgets.example/next.html", true},
      // Another origin of the same site: the same render process.
      {"https://other.app.test/next.html", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.next);
    client_ = new RecordingClient();
    CefRefPtr<cefsim::MemoryPageFactory> factory =
        new cefsim::MemoryPageFactory(
            {{"https://app.test/main.html", kPage}, {c.next, kPage}});
    ASSERT_TRUE(CefClearSchemeHandlerFactories());
    ASSERT_TRUE(CefRegisterSchemeHandlerFactory("https", "", factory));
    const std::string next = c.next;
    client_->events().SetHandler(
        "ready",
        [next](CefRefPtr<CefFrame> frame, const hostkit::ClientEvent& event) {
          const size_t origin = event.arguments.first();
          if (event.arguments.list()->GetString(origin) != "https://app.test")
            return;
          frame->LoadURL(next);
          CefRefPtr<CefListValue> args = CefListValue::Create();
          args->SetString(0, "secret of the document that asked");
          EXPECT_EQ(hostkit::DeliverEvent(frame, "answer", args), "");
        });
    CefRefPtr<CefBrowser> browser = Open("https://app.test/main.html");
    ASSERT_TRUE(RunUntil([&] { return Count("ready") == 2; }));
    CefRefPtr<CefFrame> asked = client_->received[0].frame;
    CefRefPtr<CefFrame> main = browser->GetMainFrame();
    EXPECT_EQ(client_->received.back().frame->GetIdentifier(),
              main->GetIdentifier());
    // A round trip through the next document: whatever the answer sent
    // has arrived by then.
    main->ExecuteJavaScript("uCef.triggerEvent('probe', [])", "host.js", 1);
    ASSERT_TRUE(RunUntil([&] { return Count("probe") == 1; }));
    for (const Received& r : client_->received) {
      if (r.name == "got") {
        EXPECT_EQ(r.arguments,
                  "string \"https://app.test\", string \"secret of the "
                  "document that asked\"");
      }
    }
    if (c.cross_process) {
      EXPECT_LE(Count("got"), 1u);
      EXPECT_NE(main->GetIdentifier(), asked->GetIdentifier());
      EXPECT_FALSE(asked->IsValid());
      EXPECT_EQ(client_->detached, std::vector<std::string>{""});
      // Sent to the old object, a script reaches no document.
      asked->ExecuteJavaScript("uCef.triggerEvent('late', [])", "host.js", 1);
      main->ExecuteJavaScript("uCef.triggerEvent('probe', [])", "host.js", 1);
      ASSERT_TRUE(RunUntil([&] { return Count("probe") == 2; }));
      EXPECT_EQ(Count("late"), 0u);
    } else {
      // The answer was sent before the response arrived: the old
      // document, still there, ran it.
      EXPECT_EQ(Count("got"), 1u);
      EXPECT_EQ(main, asked);
      EXPECT_TRUE(client_->detached.empty());
    }
    CloseAndWait(browser);
  }
}

// A page's interval that is always due (6 ms of work every 4 ms) never
// keeps the host's script waiting: the renderer takes the host's request
// between timer tasks, as Blink's scheduler takes an IPC task between
// delayed tasks (TaskQueueSelector::ChooseWithPriority). The timer goes on
// between the host's scripts too.
TEST_F(CefHostTest, AnAlwaysDueTimerLetsTheHostsScriptsRun) {
  Write("page.html", R"(<script>
var ticks = 0;
setInterval(() => {
  ++ticks;
  const end = Date.now() + 6;
  while (Date.now() < end) {}
}, 4);
uCef.triggerEvent('ready', []);
</script>)");
  CefRefPtr<CefBrowser> browser = Open(Url("page.html"));
  ASSERT_TRUE(RunUntil([&] { return Count("ready") == 1; }));
  for (size_t round = 1; round <= 3; ++round) {
    // Long enough for the interval to be behind whenever the script comes.
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start <
           std::chrono::milliseconds(50)) {
      CefDoMessageLoopWork();
    }
    browser->GetMainFrame()->ExecuteJavaScript(
        "uCef.triggerEvent('answered', [ticks])", "", 0);
    ASSERT_TRUE(RunUntil([&] { return Count("answered") == round; }));
  }
  std::vector<int> ticks;
  for (const Received& r : client_->received) {
    if (r.name == "answered")
      ticks.push_back(std::stoi(r.arguments.substr(r.arguments.find(' '))));
  }
  ASSERT_EQ(ticks.size(), 3u);
  EXPECT_GT(ticks[0], 0);
  EXPECT_GT(ticks[2], ticks[1]);
  CloseAndWait(browser);
}

// The stand-in makes the iframes of the main document that CreateBrowser
// loads and no others: a sub-frame's document's, or those of a document
// that LoadURL brings into the main frame, are skipped with a warning.
TEST_F(CefHostTest, IframesThatAreNotMadeAreWarnedOf) {
  const std::string iframe = "<iframe src=empty.html></iframe>";
  Write("empty.html", "");
  Write("nested.html", iframe);
  Write("page.html", "<iframe src=nested.html></iframe>");
  Write("next.html",
        iframe + "<script>uCef.triggerEvent('next', []);</script>");
  const std::string warning = " are not loaded";
  testing::internal::CaptureStderr();
  CefRefPtr<CefBrowser> browser = Open(Url("page.html"));
  ASSERT_TRUE(RunUntil([&] { return MainLoaded(); }));
  std::string logged = testing::internal::GetCapturedStderr();
  EXPECT_NE(logged.find("the iframes of " + Url("nested.html") + warning),
            std::string::npos)
      << logged;
  EXPECT_EQ(logged.find(Url("page.html") + warning), std::string::npos)
      << logged;
  EXPECT_EQ(browser->GetFrameCount(), 2u);

  testing::internal::CaptureStderr();
  browser->GetMainFrame()->LoadURL(Url("next.html"));
  ASSERT_TRUE(RunUntil([&] { return Count("next") == 1; }));
  logged = testing::internal::GetCapturedStderr();
  EXPECT_NE(logged.find("the iframes of " + Url("next.html") + warning),
            std::string::npos)
      << logged;
  CloseAndWait(browser);
}

// Closing while the page is still sending: OnBeforeClose comes once, and
// after it the client hears nothing more of the browser; its frames are
// invalid and a script sent to one goes nowhere; the loop, as cefsimple
// runs it, ends with the browser.
TEST_F(CefHostTest, ClosingWhileEventsAreInFlightDropsTheRest) {
  Write("page.html", R"(<script>
uCef.addEvent('flood', () => {
  for (let i = 0; i < 20000; ++i) uCef.triggerEvent('tick', [i]);
});
uCef.triggerEvent('ready', []);
</script>)");
  client_->quit_on_close = true;
  CefRefPtr<CefBrowser> browser = Open(Url("page.html"));
  ASSERT_TRUE(RunUntil([&] { return Count("ready") == 1; }));
  CefRefPtr<CefFrame> main = browser->GetMainFrame();
  main->ExecuteJavaScript("uCef.callFunction('{\"method\":\"flood\"}')",
                          "host.js", 1);
  client_->events().SetHandler(
      "tick", [&](CefRefPtr<CefFrame>, const hostkit::ClientEvent& event) {
        if (event.arguments->GetDouble(0) == 10)
          browser->GetHost()->CloseBrowser(true);
      });
  CefRunMessageLoop();  // Until OnBeforeClose quits it.
  EXPECT_TRUE(client_->closed);
  EXPECT_EQ(client_->before_close_calls, 1);
  EXPECT_EQ(client_->messages_after_close, 0);
  const size_t ticks = Count("tick");
  EXPECT_GE(ticks, 11u);
  EXPECT_LT(ticks, 20000u);  // The socket holds back the rest.
  EXPECT_FALSE(browser->IsValid());
  EXPECT_FALSE(main->IsValid());
  EXPECT_FALSE(main->GetBrowser());
  EXPECT_FALSE(browser->GetMainFrame());
  main->ExecuteJavaScript("uCef.triggerEvent('late', [])", "host.js", 1);
  browser->GetHost()->CloseBrowser(false);  // Closed already: nothing.
  // Long enough for what was wrongly sent to arrive: the loop's call
  // returns at once when nothing is ready.
  for (const auto until =
           std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
       std::chrono::steady_clock::now() < until;) {
    CefDoMessageLoopWork();
  }
  EXPECT_EQ(client_->received.size(), ticks + 1);
  EXPECT_EQ(client_->before_close_calls, 1);
}

// What a page names need not be a file: a FIFO would block open() for
// ever and /dev/zero read until memory ends, on the UI thread. Each is a
// load error at once, as a directory is (FileURLLoader's kFail policy),
// and the page's other scripts still run.
TEST_F(CefHostTest, AFifoOrADeviceIsALoadErrorAndNeverHangs) {
  ASSERT_EQ(mkfifo((directory_ + "/page.fifo").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((directory_ + "/script.fifo").c_str(), 0600), 0);
  CefRefPtr<CefBrowser> browser = Open(Url("page.fifo"));
  ASSERT_TRUE(RunUntil([&] { return !client_->load_errors.empty(); }));
  EXPECT_EQ(client_->load_errors[0], "ERR_FILE_NOT_FOUND " + Url("page.fifo"));
  CloseAndWait(browser);

  client_ = new RecordingClient();
  Write("page.html",
        "<script src=script.fifo></script>"
        "<script src=file:///dev/zero></script>"
        "<script>uCef.triggerEvent('after', []);</script>");
  browser = Open(Url("page.html"));
  ASSERT_TRUE(RunUntil([&] { return Count("after") == 1 && MainLoaded(); }));
  EXPECT_TRUE(client_->console.empty());
  EXPECT_TRUE(client_->load_errors.empty());
  CloseAndWait(browser);
}

// Building the tree of a document that nests elements by the hundred
// thousand would take minutes on the UI thread: it is a load error at once.
TEST_F(CefHostTest, ADocumentNestedTooDeeplyIsALoadError) {
  std::string nested;
  for (int i = 0; i < 200000; ++i)
    nested += "<div>";
  Write("deep.html", nested + "<script>uCef.triggerEvent('ran', []);</script>");
  CefRefPtr<CefBrowser> browser = Open(Url("deep.html"));
  ASSERT_TRUE(RunUntil([&] { return !client_->load_errors.empty(); }));
  EXPECT_EQ(client_->load_errors[0],
            "ERR_INSUFFICIENT_RESOURCES " + Url("deep.html"));
  EXPECT_EQ(Count("ran"), 0u);
  CloseAndWait(browser);
}

// A page's scripts reach the renderer in one channel message of at most
// 128 MiB: those that fit run, in order, and each one that does not is
// left out as a resource that failed, which the host's console does not
// hear of; the page still loads.
TEST_F(CefHostTest, ScriptsBeyondTheChannelsLimitAreLeftOut) {
  // 30 MiB and 35 MiB of text, 60 and 70 MiB as UTF-16: each fits alone,
  // not both.
  Write("a.js",
        "uCef.triggerEvent('order', ['a']);//" + std::string(30u << 20, 'x'));
  Write("b.js",
        "uCef.triggerEvent('order', ['b']);//" + std::string(35u << 20, 'x'));
  Write("page.html",
        "<script>uCef.triggerEvent('order', [1]);</script>"
        "<script src=a.js></script><script src=b.js></script>"
        "<script>uCef.triggerEvent('order', [2]);</script>");
  CefRefPtr<CefBrowser> browser = Open(Url("page.html"));
  ASSERT_TRUE(RunUntil([&] { return Count("order") == 3 && MainLoaded(); }));
  std::vector<std::string> order;
  for (const Received& r : client_->received)
    order.push_back(r.arguments);
  EXPECT_EQ(order,
            (std::vector<std::string>{"double 1", "string \"a\"", "double 2"}));
  EXPECT_TRUE(client_->console.empty());
  EXPECT_TRUE(client_->load_errors.empty());
  CloseAndWait(browser);
}

// NavigationControllerImpl does not navigate to a URL longer than
// url::kMaxURLChars (2 MiB): it logs a warning and nothing loads.
TEST_F(CefHostTest, AUrlOverTwoMebibytesIsNotNavigatedTo) {
  const std::string too_long =
      "data:text/html,<script>uCef.triggerEvent('long', []);</script><!--" +
      std::string(2u << 20, 'a') + "-->";
  testing::internal::CaptureStderr();
  CefRefPtr<CefBrowser> browser = Open(too_long);
  ASSERT_TRUE(browser);
  browser->GetMainFrame()->LoadURL(
      "data:text/html,<script>uCef.triggerEvent('short', []);</script>");
  ASSERT_TRUE(RunUntil([&] { return Count("short") == 1; }));
  const std::string logged = testing::internal::GetCapturedStderr();
  EXPECT_NE(
      logged.find("Refusing to load URL as it exceeds 2097152 characters."),
      std::string::npos)
      << logged.substr(0, 2000);
  EXPECT_EQ(Count("long"), 0u);
  EXPECT_TRUE(client_->load_errors.empty());
  CloseAndWait(browser);
}

// A subprocess that does not start as a renderer (it never says hello) is
// no browser: CreateBrowserSync gives null, and the client hears of none.
TEST(CefHostStartTest, ABrowserWhoseRendererDoesNotStartIsNone) {
  CefSettings settings;
  CefString(&settings.browser_subprocess_path) = "/bin/true";
  ASSERT_TRUE(CefInitialize(CefMainArgs(), settings, nullptr, nullptr));
  CefRefPtr<RecordingClient> client = new RecordingClient();
  EXPECT_FALSE(CefBrowserHost::CreateBrowserSync(
      CefWindowInfo(), client, "data:text/html,<p>", CefBrowserSettings(),
      nullptr, nullptr));
  // Long enough for what was wrongly sent to arrive: the loop's call
  // returns at once when nothing is ready.
  for (const auto until =
           std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
       std::chrono::steady_clock::now() < until;) {
    CefDoMessageLoopWork();
  }
  EXPECT_FALSE(client->browser);
  EXPECT_EQ(client->before_close_calls, 0);
  CefShutdown();
}

// A page that sends fast loses nothing: 100,000 events reach the client,
// each once and in the order sent, while the loop also reads the renderer's
// replies.
TEST_F(CefHostTest, AHundredThousandEventsArriveInOrder) {
  Write("page.html",
        "<script>uCef.addEvent('go', () => {"
        "  for (let i = 0; i < 100000; ++i) uCef.triggerEvent('n', [i]);"
        "});</script>");
  CefRefPtr<CefBrowser> browser = Open(Url("page.html"));
  ASSERT_TRUE(browser);
  ASSERT_TRUE(RunUntil([&] { return MainLoaded(); }));
  browser->GetMainFrame()->ExecuteJavaScript(
      "uCef.callFunction('{\"method\":\"go\"}')", "host.js", 1);
  // Counting is linear: only once enough have arrived.
  ASSERT_TRUE(RunUntil(
      [&] {
        return client_->received.size() >= 100000 && Count("n") == 100000;
      },
      180));
  size_t next = 0;
  for (const Received& r : client_->received) {
    if (r.name != "n")
      continue;
    if (r.arguments != "double " + std::to_string(next)) {
      ADD_FAILURE() << "event " << next << " was " << r.arguments;
      break;
    }
    ++next;
  }
  EXPECT_EQ(next, 100000u);
  CloseAndWait(browser);
}

// A cross-site sub-frame's render process that dies takes its frames with
// it, as Chromium deletes their render frames and CEF detaches them
// (libcef/browser/browser_info.cc, RemoveFrame): the main frame's load ends
// all the same and its page goes on. OnRenderProcessTerminated is not
// called: CEF 108 calls it for the main frame's process alone
// (libcef/browser/browser_contents_delegate.cc,
// PrimaryMainFrameRenderProcessGone). The dead process is reaped at once.
TEST_F(CefHostTest, ACrossSiteRendererThatDiesLeavesTheRestOfThePage) {
  // Its load is still running when the process is killed. Another site
  // (a file: page never is one), so a render process of its own.
  const std::map<std::string, std::string> pages = {
      {"https://app.test/main.html",
       "<script>uCef.addEvent('ping', () => uCef.triggerEvent('pong', []));"
       "</script><iframe name='other' src='https://widgets.example/"
       "cross.html'></iframe>"},
      {"https://widgets.example/cross.html",
       "<script>for (const t = Date.now(); Date.now() - t < 60000;) {}"
       "</script>"},
  };
  CefRefPtr<CefBrowser> browser = OpenServed(pages);
  ASSERT_TRUE(browser);
  // The frames come with the main document, which the handler serves on
  // the IO thread.
  ASSERT_TRUE(RunUntil([&] { return browser->GetFrame("other") != nullptr; }));
  CefRefPtr<CefFrame> cross = browser->GetFrame("other");
  const std::vector<pid_t> renderers = RendererChildren();
  ASSERT_EQ(renderers.size(), 2u);
  ASSERT_EQ(kill(renderers.back(), SIGKILL), 0);

  ASSERT_TRUE(RunUntil([&] { return MainLoaded(); }));
  EXPECT_FALSE(cross->IsValid());
  EXPECT_FALSE(browser->GetFrame("other"));
  std::vector<int64> ids;
  browser->GetFrameIdentifiers(ids);
  EXPECT_EQ(ids, std::vector<int64>{browser->GetMainFrame()->GetIdentifier()});
  EXPECT_TRUE(client_->terminations.empty());
  EXPECT_FALSE(Exists(renderers.back()));
  browser->GetMainFrame()->ExecuteJavaScript(
      "uCef.callFunction('{\"method\":\"ping\"}')", "host.js", 1);
  ASSERT_TRUE(RunUntil([&] { return Count("pong") == 1; }));
  CloseAndWait(browser);
}

// A page may have as many sub-frames as Blink makes: up to
// Page::MaxNumberOfFrames(), 1000 (third_party/blink/renderer/core/page/
// page.cc); past it HTMLFrameOwnerElement::LoadOrRedirectSubframe makes
// none, and the stand-in warns of the iframes it skipped.
TEST_F(CefHostTest, APageHasAsManySubFramesAsBlinkMakes) {
  Write("empty.html", "");
  for (const size_t iframes : {size_t{65}, size_t{1001}}) {
    SCOPED_TRACE(iframes);
    client_ = new RecordingClient();
    std::string page = "<script>uCef.triggerEvent('ready', []);</script>";
    for (size_t i = 0; i < iframes; ++i)
      page += "<iframe src=empty.html></iframe>";
    Write("page.html", page);
    testing::internal::CaptureStderr();
    CefRefPtr<CefBrowser> browser = Open(Url("page.html"));
    ASSERT_TRUE(browser);
    const bool loaded = RunUntil([&] { return MainLoaded(); });
    const std::string logged = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(loaded) << logged;
    const size_t made = std::min<size_t>(iframes, 1000);
    EXPECT_EQ(browser->GetFrameCount(), made + 1);
    EXPECT_EQ(client_->loads_ended.size(), made + 1);
    EXPECT_EQ(Count("ready"), 1u);
    EXPECT_EQ(logged.find("are not loaded") != std::string::npos,
              iframes > 1000)
        << logged;
    CloseAndWait(browser);
  }
}

// The main frame's render process that ends is reported through
// CefRequestHandler::OnRenderProcessTerminated with the status CEF 108
// gives (browser_contents_delegate.cc, PrimaryMainFrameRenderProcessGone,
// from Chromium's base/process/kill_posix.cc GetTerminationStatus: a crash
// signal is PROCESS_CRASHED, SIGKILL and SIGTERM PROCESS_WAS_KILLED). The
// browser stays open for the host to close.
TEST_F(CefHostTest, TheMainFramesRendererEndingIsReportedWithItsStatus) {
  Write("page.html", "<script>uCef.triggerEvent('ready', []);</script>");
  const struct {
    int signal;
    cef_termination_status_t status;
  } cases[] = {
      // Signals AddressSanitizer leaves alone: it turns a SIGSEGV into exit
      // code 1.
      {SIGABRT, TS_PROCESS_CRASHED},
      {SIGILL, TS_PROCESS_CRASHED},
      {SIGKILL, TS_PROCESS_WAS_KILLED},
      {SIGTERM, TS_PROCESS_WAS_KILLED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.signal);
    client_ = new RecordingClient();
    CefRefPtr<CefBrowser> browser = Open(Url("page.html"));
    ASSERT_TRUE(browser);
    ASSERT_TRUE(RunUntil([&] { return MainLoaded(); }));
    const std::vector<pid_t> renderers = RendererChildren();
    ASSERT_EQ(renderers.size(), 1u);
    ASSERT_EQ(kill(renderers[0], c.signal), 0);
    ASSERT_TRUE(RunUntil([&] { return !client_->terminations.empty(); }));
    EXPECT_EQ(client_->terminations,
              std::vector<cef_termination_status_t>{c.status});
    EXPECT_FALSE(Exists(renderers[0]));
    EXPECT_TRUE(browser->IsValid());
    CloseAndWait(browser);
  }
}

// A busy render process (a script that never ends) does not answer Quit:
// CefShutdown kills it after a short wait and says so, as Chromium
// terminates its children at shutdown instead of waiting on them.
TEST_F(CefHostTest, ShutdownEndsABusyRenderer) {
  Write("page.html",
        "<script>uCef.addEvent('spin', () => { for (;;) {} });"
        "</script>");
  CefRefPtr<CefBrowser> browser = Open(Url("page.html"));
  ASSERT_TRUE(browser);
  ASSERT_TRUE(RunUntil([&] { return MainLoaded(); }));
  const std::vector<pid_t> renderers = RendererChildren();
  ASSERT_EQ(renderers.size(), 1u);
  browser->GetMainFrame()->ExecuteJavaScript(
      "uCef.callFunction('{\"method\":\"spin\"}')", "host.js", 1);
  CloseAndWait(browser);
  testing::internal::CaptureStderr();
  CefShutdown();
  const std::string logged = testing::internal::GetCapturedStderr();
  EXPECT_NE(logged.find("render process " + std::to_string(renderers[0]) +
                        " killed: it did not end in the 1000 ms CefShutdown "
                        "waits"),
            std::string::npos)
      << logged;
  EXPECT_FALSE(Exists(renderers[0]));
}

// A render process that sends a frame the browser process cannot read is
// ended at once, as Chromium's bad_message::ReceivedBadMessage ends one
// (content/browser/renderer_host/render_process_host_impl.cc,
// ShutdownForBadMessage, terminates the process), and the host is told of
// a killed process: TS_PROCESS_WAS_KILLED, CEF 108's status for it
// (browser_contents_delegate.cc, PrimaryMainFrameRenderProcessGone).
class CefHostBadRendererTest : public CefHostTest {
 protected:
  std::string Subprocess() override { return BRAMBLE_MISBEHAVING_RENDERER; }
};

TEST_F(CefHostBadRendererTest, ARendererThatSendsWhatCannotBeReadIsEnded) {
  testing::internal::CaptureStderr();
  CefRefPtr<CefBrowser> browser = Open("data:text/html,<p>");
  ASSERT_TRUE(browser);
  const bool reported =
      RunUntil([&] { return !client_->terminations.empty(); });
  const std::string logged = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(reported) << logged;
  EXPECT_EQ(client_->terminations,
            std::vector<cef_termination_status_t>{TS_PROCESS_WAS_KILLED});
  const pid_t pid = ReadPid(directory_ + "/misbehaving.pid");
  ASSERT_GT(pid, 0);
  EXPECT_FALSE(Exists(pid));
  EXPECT_NE(logged.find("render process " + std::to_string(pid) + " killed"),
            std::string::npos)
      << logged;
  EXPECT_TRUE(client_->loads_ended.empty());
  CloseAndWait(browser);
}

// A subprocess that never says hello holds the UI thread no longer than
// the stand-in's answer limit: it is killed, and the log says so.
class CefHostSilentRendererTest : public CefHostTest {
 protected:
  std::string Subprocess() override {
    const std::string path = directory_ + "/silent.sh";
    Write("silent.sh", "#!/bin/sh\necho $$ > silent.pid\nexec sleep 600\n");
    chmod(path.c_str(), 0755);
    return path;
  }
};

TEST_F(CefHostSilentRendererTest, ARendererThatNeverAnswersIsKilled) {
  testing::internal::CaptureStderr();
  EXPECT_FALSE(CefBrowserHost::CreateBrowserSync(
      CefWindowInfo(), client_, "data:text/html,<p>", CefBrowserSettings(),
      nullptr, nullptr));
  const std::string logged = testing::internal::GetCapturedStderr();
  const pid_t pid = ReadPid(directory_ + "/silent.pid");
  ASSERT_GT(pid, 0);
  EXPECT_FALSE(Exists(pid));
  EXPECT_NE(logged.find("render process " + std::to_string(pid) +
                        " killed: no hello from the renderer"),
            std::string::npos)
      << logged;
  EXPECT_FALSE(client_->browser);
}

}  // namespace
