#include <memory>
#include <string>
#include <vector>

#include "app/bramble_app.h"
#include "cefsim/test_api/browser_ui_thread.h"
#include "cefsim/test_api/in_process_renderer.h"
#include "tests/round_trip/page_connection.h"

namespace round_trip {

namespace {

class InProcessPage : public PageConnection {
 public:
  InProcessPage()
      : renderer_(new bramble_app()),
        browser_(renderer_.OpenBrowser("https://page.test/")) {}

  PageScriptResult RunPageScript(const std::string& code) override {
    const cefsim::ScriptResult result =
        renderer_.Run(browser_->main_frame(), CefString(code));
    return {result.ok, result.value, result.exception};
  }

  std::vector<ReceivedMessage> TakeMessages() override {
    std::vector<ReceivedMessage> received;
    for (const cefsim::SentMessage& sent : renderer_.sent().Take()) {
      if (sent.target == PID_BROWSER)
        received.push_back({sent.frame, sent.message});
    }
    return received;
  }

 private:
  // The test is the browser process too: its dispatcher runs on this thread,
  // which a render process alone gives no UI thread.
  cefsim::ScopedBrowserUiThread ui_thread_;
  cefsim::InProcessRenderer renderer_;
  CefRefPtr<cefsim::Browser> browser_;
};

}  // namespace

std::unique_ptr<PageConnection> CreateInProcessPage() {
  return std::make_unique<InProcessPage>();
}

}  // namespace round_trip
