#include <memory>
#include <string>
#include <vector>

#include "app/bramble_app.h"
#include "cefsim/test/render_process.h"
#include "cefsim/test/sent_messages.h"
#include "tests/round_trip/page_connection.h"

namespace round_trip {

namespace {

class InProcessPage : public PageConnection {
 public:
  InProcessPage() : process_(new bramble_app()) {
    process_.Start();
    browser_ = process_.CreateBrowser(0);
    process_.LoadFrame(browser_->main_frame(), CefString("https://page.test/"));
  }

  ~InProcessPage() override { process_.CloseBrowser(browser_); }

  PageScriptResult RunPageScript(const std::string& code) override {
    const cefsim::ScriptResult result =
        process_.ExecuteJavaScript(browser_->main_frame(), CefString(code));
    return {result.ok, result.value, result.exception};
  }

  std::vector<ReceivedMessage> TakeMessages() override {
    std::vector<ReceivedMessage> received;
    for (const cefsim::SentMessage& sent : sent_.Take()) {
      if (sent.target == PID_BROWSER)
        received.push_back({sent.frame, sent.message});
    }
    return received;
  }

 private:
  cefsim::SentMessageRecorder sent_;
  cefsim::RenderProcess process_;
  CefRefPtr<cefsim::Browser> browser_;
};

}  // namespace

std::unique_ptr<PageConnection> CreateInProcessPage() {
  return std::make_unique<InProcessPage>();
}

}  // namespace round_trip
