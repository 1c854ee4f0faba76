// The product under a host written against CEF's own browser-process API
// (CefInitialize, CefBrowserHost, the client's handlers), as a CEF
// application runs it: pages by URL, events both ways through the host kit,
// a cross-site sub-frame in a render process of its own, a page's uncaught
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
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "demo/value_text.h"
#include "gtest/gtest.h"
#include "hostkit/call_function_script.h"
#include "hostkit/client_event.h"
#include "hostkit/client_event_dispatcher.h"
#include "include/cef_app.h"
#include "include/cef_browser.h"
#include "include/cef_client.h"

namespace {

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
                        public CefLifeSpanHandler,
                        public CefLoadHandler,
                        public CefRequestHandler {
 public:
  RecordingClient() {
    events_.SetProblemHandler(
        [](CefRefPtr<CefFrame>, const hostkit::DispatchProblem&) {});
  }

  CefRefPtr<CefDisplayHandler> GetDisplayHandler() override { return this; }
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
         demo::DescribeEntries(decoded.event.arguments.list(),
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

  void OnAfterCreated(CefRefPtr<CefBrowser> created) override {
    browser = created;
  }
  bool DoClose(CefRefPtr<CefBrowser>) override {
    ++do_close_calls;
    return false;
  }
  void OnBeforeClose(CefRefPtr<CefBrowser>) override {
    closed = true;
    ++before_close_calls;
    if (quit_on_close)
      CefQuitMessageLoop();
  }

  void OnLoadEnd(CefRefPtr<CefBrowser>,
                 CefRefPtr<CefFrame> frame,
                 int http_status_code) override {
    EXPECT_EQ(http_status_code, 200);
    loads_ended.push_back(frame->GetName().ToString() +
                          (frame->IsMain() ? "(main)" : ""));
  }
  void OnLoadError(CefRefPtr<CefBrowser>,
                   CefRefPtr<CefFrame> frame,
                   ErrorCode error_code,
                   const CefString& error_text,
                   const CefString& failed_url) override {
    load_errors.push_back(error_text.ToString() + " " + failed_url.ToString());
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
  std::vector<std::string> load_errors;
  std::vector<cef_termination_status_t> terminations;
  bool closed = false;
  bool quit_on_close = false;
  int do_close_calls = 0;
  int before_close_calls = 0;
  int messages_after_close = 0;

 private:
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
    CefSettings settings;
    settings.no_sandbox = true;
    CefString(&settings.browser_subprocess_path) = Subprocess();
    ASSERT_TRUE(CefInitialize(CefMainArgs(), settings, nullptr, nullptr));
    client_ = new RecordingClient();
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

  // Runs CEF's message loop a round at a time until |done| or the limit.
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

// A same-site sub-frame shares the main frame's renderer, so its events come
// through the main frame; a cross-site one runs in a renderer of its own
// (Chromium's site isolation), where the main frame is remote, so its
// events come through that frame itself and the host's answer goes back to
// it. Sub-frames' OnLoadEnd come before the main frame's, as its load event
// waits for theirs.
TEST_F(CefHostTest, ACrossSiteSubFrameSpeaksThroughItsOwnFrame) {
  const std::string answer = R"(
uCef.addEvent('who', () => uCef.triggerEvent('me', [WHO]));
uCef.triggerEvent('ready', [WHO]);)";
  auto page = [&](const std::string& who) {
    std::string code = answer;
    for (size_t at; (at = code.find("WHO")) != std::string::npos;)
      code.replace(at, 3, "'" + who + "'");
    return "<script>" + code + "</script>";
  };
  Write("same.html", page("same"));
  Write("cross.html", page("cross"));
  Write("main.html", page("main") + "<iframe src=same.html></iframe>\n" +
                         "<iframe name='other' src='file://other.localhost" +
                         directory_ + "/cross.html'></iframe>");
  client_->events().SetHandler(
      "ready", [](CefRefPtr<CefFrame> frame, const hostkit::ClientEvent&) {
        hostkit::DeliverEvent(frame, "who", CefListValue::Create());
      });
  CefRefPtr<CefBrowser> browser = Open(Url("main.html"));
  ASSERT_TRUE(RunUntil([&] { return Count("me") == 3; }));
  ASSERT_TRUE(RunUntil([&] { return MainLoaded(); }));

  CefRefPtr<CefFrame> main = browser->GetMainFrame();
  CefRefPtr<CefFrame> same = browser->GetFrame("subframe1");
  CefRefPtr<CefFrame> cross = browser->GetFrame("other");
  ASSERT_TRUE(main && same && cross);
  EXPECT_EQ(browser->GetFrameCount(), 3u);
  EXPECT_EQ(cross->GetParent()->GetIdentifier(), main->GetIdentifier());
  EXPECT_FALSE(cross->IsMain());
  EXPECT_EQ(cross->GetURL().ToString(),
            "file://other.localhost" + directory_ + "/cross.html");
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

// The page reader: scripts run in document order, inline or by src, and one
// that does not load is reported on the console while the next still runs;
// a data: page may not load file: scripts (Chromium refuses local resources
// to a page that is not itself a file); a main document that cannot be read
// is a load error.
TEST_F(CefHostTest, ScriptsRunInOrderAndWhatCannotLoadIsReported) {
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
  ASSERT_EQ(client_->console.size(), 1u);
  EXPECT_EQ(client_->console[0].message,
            "Failed to load resource: net::ERR_FILE_NOT_FOUND");
  EXPECT_EQ(client_->console[0].source, Url("missing.js"));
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
  EXPECT_EQ(client_->load_errors[0],
            "net::ERR_FILE_NOT_FOUND " + Url("nope.html"));
  CloseAndWait(browser);
}

// A sub-frame whose document does not load gets OnLoadError and, as
// Chromium commits an error page there (content/browser/renderer_host/
// navigation_request.cc), a document of its own, where a host's script
// runs; CEF calls no OnLoadEnd for it (libcef/browser/
// browser_contents_delegate.cc, DidFinishNavigation). The main frame's
// OnLoadEnd does not wait for it.
TEST_F(CefHostTest, ASubFrameThatFailsToLoadStillRunsTheHostsScripts) {
  Write("page.html",
        "<script>uCef.triggerEvent('ready', []);</script>\n"
        "<iframe src=missing.html></iframe>");
  CefRefPtr<CefBrowser> browser = Open(Url("page.html"));
  ASSERT_TRUE(RunUntil([&] { return MainLoaded(); }));
  EXPECT_EQ(client_->load_errors,
            (std::vector<std::string>{"net::ERR_FILE_NOT_FOUND " +
                                      Url("missing.html")}));
  EXPECT_EQ(client_->loads_ended, (std::vector<std::string>{"(main)"}));
  CefRefPtr<CefFrame> failed = browser->GetFrame("subframe1");
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->GetURL().ToString(), Url("missing.html"));
  failed->ExecuteJavaScript("client.TriggerEvent('alive', typeof uCef);",
                            "host.js", 1);
  ASSERT_TRUE(RunUntil([&] { return Count("alive") == 1; }));
  EXPECT_EQ(client_->received.back().arguments, "string \"object\"");
  EXPECT_EQ(client_->loads_ended.size(), 1u);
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
  for (int i = 0; i < 50; ++i)
    CefDoMessageLoopWork();
  EXPECT_EQ(client_->received.size(), ticks + 1);
  EXPECT_EQ(client_->before_close_calls, 1);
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
  for (int i = 0; i < 20; ++i)
    CefDoMessageLoopWork();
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
  ASSERT_TRUE(RunUntil([&] { return Count("n") == 100000; }));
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
  // Its load is still running when the process is killed.
  Write("cross.html",
        "<script>for (const t = Date.now(); Date.now() - t < 60000;) {}"
        "</script>");
  Write("main.html",
        "<script>uCef.addEvent('ping', () => uCef.triggerEvent('pong', []));"
        "</script><iframe name='other' src='file://other.localhost" +
            directory_ + "/cross.html'></iframe>");
  CefRefPtr<CefBrowser> browser = Open(Url("main.html"));
  ASSERT_TRUE(browser);
  CefRefPtr<CefFrame> cross = browser->GetFrame("other");
  ASSERT_TRUE(cross);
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
