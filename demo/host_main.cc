// bramble_host: the browser process's side of a demo. Starts the subprocess
// executable as a render process, loads page scripts, delivers events to the
// pages and prints what they send back. See kHostUsage.
#include <sys/stat.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "cefsim/host/renderer_host.h"
#include "cefsim/test/value_text.h"
#include "demo/event_line.h"
#include "demo/host_inputs.h"
#include "demo/host_options.h"
#include "hostkit/call_function_script.h"
#include "hostkit/client_event_dispatcher.h"
#include "hostkit/script_string_literal.h"

namespace {

using host::HostOptions;

std::u16string Utf16(const std::string& text) {
  return CefString(text).ToString16();
}

void Print(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

std::string LogFileState(const std::string& directory) {
  const std::string path = (directory.empty() ? "." : directory) + "/cef.log";
  struct stat info;
  if (stat(path.c_str(), &info) != 0)
    return path + ": missing";
  if (info.st_size == 0)
    return path + ": empty";
  return path + ": " + std::to_string(info.st_size) + " bytes";
}

// Loads the pages, frame by frame.
bool LoadPages(host::RendererHost& renderer,
               CefRefPtr<host::RemoteBrowser> browser,
               const std::vector<host::PageFile>& pages) {
  std::map<int, std::vector<cefsim::channel::PageScript>> scripts;
  std::map<int, std::string> names;
  for (const host::PageFile& page : pages) {
    scripts[page.frame].push_back({Utf16(page.code), Utf16(page.path)});
    names[page.frame] += (names[page.frame].empty() ? "" : ", ") + page.path;
  }
  for (const auto& entry : scripts) {
    CefRefPtr<host::RemoteFrame> frame = browser->frames()[entry.first];
    Print("loading " + names[entry.first] + " into " +
          host::DescribeFrame(frame->GetIdentifier(), frame.get()));
    if (!renderer.LoadPage(frame, entry.second.front().url, entry.second) ||
        !renderer.WaitForPending()) {
      return false;
    }
  }
  return true;
}

bool DeliverCalls(host::RendererHost& renderer,
                  CefRefPtr<host::RemoteBrowser> browser,
                  const HostOptions& options) {
  for (const host::FrameText& call : options.calls) {
    CefRefPtr<host::RemoteFrame> frame = browser->frames()[call.frame];
    Print("-> " + host::DescribeFrame(frame->GetIdentifier(), frame.get()) +
          ": uCef.callFunction(" + call.text + ")");
    // The call text reaches the page as a string literal, whatever it holds.
    const std::string code = "uCef.callFunction(" +
                             hostkit::ToScriptStringLiteral(Utf16(call.text)) +
                             ");";
    frame->ExecuteJavaScript(code, "bramble-host-call", 1);
    if (!renderer.WaitForPending())
      return false;
  }
  return true;
}

int Run(const HostOptions& options, const std::vector<host::PageFile>& pages) {
  host::RendererHost renderer;
  host::RendererOptions renderer_options;
  renderer_options.executable = options.executable;
  renderer_options.working_directory = options.working_directory;
  renderer_options.extra_arguments = options.renderer_arguments;
  renderer_options.timeout = std::chrono::seconds(options.timeout_seconds);

  // The host kit answers events by name; every message is printed first.
  hostkit::ClientEventDispatcher answers;
  for (const host::AnswerRule& rule : options.answers) {
    const CefString method(rule.method);
    answers.SetHandler(rule.event, [method](CefRefPtr<CefFrame> frame,
                                            const hostkit::ClientEvent& event) {
      Print("-> " + host::DescribeFrame(frame->GetIdentifier(), frame) +
            ": answering with " + cefsim::QuoteText(method.ToString16()));
      const std::string error =
          hostkit::DeliverEvent(frame, method, event.arguments);
      if (!error.empty())
        Print("   not delivered: " + error);
    });
  }
  answers.SetProblemHandler(
      [](CefRefPtr<CefFrame>, const hostkit::DispatchProblem& problem) {
        // Events without an answer rule are only printed.
        if (problem.outcome != hostkit::DispatchOutcome::kUnknownEvent)
          Print("   " + problem.detail);
      });
  renderer.SetMessageHandler([&answers](const host::ReceivedMessage& message) {
    Print(host::DescribeMessage(message));
    if (message.frame)
      answers.Dispatch(message.frame.get(), message.message);
  });
  renderer.SetReportHandler([&renderer](const host::RendererReport& report) {
    Print(host::DescribeReport(report,
                               renderer.FindFrame(report.frame_id).get()));
  });

  bool ok = renderer.Start(renderer_options);
  if (ok) {
    Print(
        "renderer started: pid " + std::to_string(renderer.pid()) +
        ", current directory " +
        (options.working_directory.empty() ? "." : options.working_directory));
  }
  CefRefPtr<host::RemoteBrowser> browser;
  if (ok) {
    browser = renderer.CreateBrowser(options.subframes, options.main_frame);
    ok = browser != nullptr;
  }
  if (ok) {
    std::string frames;
    for (const auto& frame : browser->frames()) {
      frames += (frames.empty() ? "" : ", ") +
                host::DescribeFrame(frame->GetIdentifier(), frame.get());
    }
    Print("browser " + std::to_string(browser->GetIdentifier()) + ": " +
          frames);
    ok = LoadPages(renderer, browser, pages) &&
         DeliverCalls(renderer, browser, options);
  }
  std::vector<std::u16string> argv;
  if (ok && renderer.GetCommandLine(&argv)) {
    std::string line;
    for (const std::u16string& argument : argv)
      line += (line.empty() ? "" : " ") + CefString(argument).ToString();
    Print("final command line: " + line);
  }
  if (ok)
    ok = renderer.Quit();
  if (!ok && !renderer.error().empty())
    Print("host: " + renderer.error());
  if (renderer.pid() <= 0)
    return 1;
  const host::ExitStatus status = renderer.WaitForExit();
  if (status.timed_out) {
    Print("renderer killed: it did not end in time");
  } else if (status.exited) {
    Print("renderer exited with code " + std::to_string(status.code));
  } else {
    Print("renderer ended by signal " + std::to_string(status.signal));
  }
  const std::string errors = renderer.StandardError();
  if (!errors.empty())
    Print("renderer's standard error: " + errors);
  Print(LogFileState(options.working_directory));
  return ok && status.exited && status.code == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Named as it was started, which is tools/demo.sh when that runs it.
  const std::string program = argc > 0 ? argv[0] : "bramble_host";
  HostOptions options;
  options.executable = BRAMBLE_SUBPROCESS_PATH;
  std::string error;
  if (!host::ParseHostOptions(std::vector<std::string>(argv + 1, argv + argc),
                              &options, &error)) {
    std::fprintf(stderr, "%s: %s (try --help)\n", program.c_str(),
                 error.c_str());
    return 2;
  }
  if (options.help) {
    std::printf("Usage: %s [options]\n%s", program.c_str(), host::kHostUsage);
    return 0;
  }
  std::vector<host::PageFile> pages;
  if (!host::LoadHostInputs(options, &pages, &error)) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
    return 2;
  }
  return Run(options, pages);
}
