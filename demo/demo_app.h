// The demo's application object, as cefsimple's SimpleApp: once CEF's
// context is ready the served folders get their scheme handler factories
// and the browser is created, and each render process is launched with the
// switches the command line asked for.
#ifndef DEMO_DEMO_APP_H_
#define DEMO_DEMO_APP_H_

#include <string>
#include <vector>

#include "demo/demo_client.h"
#include "include/cef_app.h"

namespace demo {

class DemoApp : public CefApp, public CefBrowserProcessHandler {
 public:
  DemoApp(const HostOptions& options,
          const std::string& url,
          const std::vector<ServedFolder>& served);

  // CefApp:
  void OnBeforeCommandLineProcessing(
      const CefString& process_type,
      CefRefPtr<CefCommandLine> command_line) override;
  CefRefPtr<CefBrowserProcessHandler> GetBrowserProcessHandler() override {
    return this;
  }

  // CefBrowserProcessHandler:
  void OnContextInitialized() override;
  void OnBeforeChildProcessLaunch(
      CefRefPtr<CefCommandLine> command_line) override;

  // 0 when the page loaded, every call was delivered and the pages settled.
  int exit_code() const;

 private:
  const HostOptions options_;
  const std::string url_;
  const std::vector<ServedFolder> served_;
  CefRefPtr<DemoClient> client_;

  IMPLEMENT_REFCOUNTING(DemoApp);
};

}  // namespace demo

#endif  // DEMO_DEMO_APP_H_
