#include "demo/demo_app.h"

#include "demo/event_line.h"
#include "demo/folder_scheme_handler.h"
#include "demo/print_line.h"
#include "include/cef_browser.h"
#include "include/wrapper/cef_helpers.h"

namespace demo {

DemoApp::DemoApp(const HostOptions& options,
                 const std::string& url,
                 const std::vector<ServedFolder>& served)
    : options_(options), url_(url), served_(served) {}

void DemoApp::OnBeforeCommandLineProcessing(
    const CefString& process_type,
    CefRefPtr<CefCommandLine> command_line) {
  // Chromium reads the switch in the browser process, for file: pages that
  // read files beside them.
  if (process_type.empty())
    command_line->AppendSwitch("allow-file-access-from-files");
}

void DemoApp::OnContextInitialized() {
  CEF_REQUIRE_UI_THREAD();
  client_ = new DemoClient(options_);
  client_->StartTimeout();
  // Before the browser, so its first request finds them.
  for (const ServedFolder& served : served_) {
    if (!CefRegisterSchemeHandlerFactory(
            "https", served.host,
            new FolderSchemeHandlerFactory(served.folder))) {
      PrintLine("host: could not serve " + served.folder);
      continue;
    }
    PrintLine("serving " + served.folder + " at https://" + served.host + "/");
  }
  // No window here: the stand-in opens none; a desktop host would set
  // SetAsChild or SetAsPopup.
  CefWindowInfo window_info;
  CefBrowserSettings browser_settings;
  PrintLine("loading " + ShortUrl(url_));
  CefBrowserHost::CreateBrowser(window_info, client_, url_, browser_settings,
                                nullptr, nullptr);
  client_->ExpectBrowser();
}

void DemoApp::OnBeforeChildProcessLaunch(
    CefRefPtr<CefCommandLine> command_line) {
  // ParseHostOptions made sure each has a name after its dashes.
  for (const std::string& argument : options_.renderer_arguments) {
    const size_t start = argument.find_first_not_of('-');
    const size_t equals = argument.find('=');
    if (equals == std::string::npos) {
      command_line->AppendSwitch(argument.substr(start));
    } else {
      command_line->AppendSwitchWithValue(
          argument.substr(start, equals - start), argument.substr(equals + 1));
    }
  }
  PrintLine("launching " + command_line->GetCommandLineString().ToString());
}

int DemoApp::exit_code() const {
  return client_ ? client_->exit_code() : 1;
}

}  // namespace demo
