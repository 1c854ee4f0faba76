// Rules of CEF 108's renderer and of Blink that the stand-in follows, each
// with the source it comes from.
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cefsim/test/render_process.h"
#include "cefsim/test/sent_messages.h"
#include "include/cef_process_message.h"
#include "test_app.h"

namespace {

using cefsim_test::CefsimTest;
using cefsim_test::TestApp;

class RendererRulesTest : public CefsimTest {
 protected:
  void SetUp() override {
    app_ = new TestApp();
    process_ = std::make_unique<cefsim::RenderProcess>(app_);
  }
  void TearDown() override {
    app_->on_webkit_initialized = nullptr;
    app_->on_context_created = nullptr;
    app_->on_context_released = nullptr;
    process_.reset();
    app_ = nullptr;
    CefsimTest::TearDown();
  }

  CefRefPtr<TestApp> app_;
  std::unique_ptr<cefsim::RenderProcess> process_;
};

// libcef/renderer/frame_impl.cc, CefFrameImpl::SendProcessMessage:
// CEF_REQUIRE_RT_RETURN_VOID (libcef/renderer/thread_util.h) returns before
// the argument list is taken when called off the render thread.
TEST_F(RendererRulesTest, SendProcessMessageOffTheRenderThreadIsIgnored) {
  cefsim::SentMessageRecorder recorder;
  process_->Start();
  CefRefPtr<cefsim::Browser> browser = process_->CreateBrowser(0);
  process_->LoadFrame(browser->GetMainFrame(), "https://page.test/");
  CefRefPtr<CefFrame> frame = browser->GetMainFrame();
  CefRefPtr<CefProcessMessage> message = CefProcessMessage::Create("off");
  message->GetArgumentList()->SetInt(0, 1);
  std::thread([frame, message] {
    frame->SendProcessMessage(PID_BROWSER, message);
  }).join();
  EXPECT_TRUE(recorder.Take().empty());
  EXPECT_TRUE(message->IsValid()) << "CEF returns before taking the list";

  frame->SendProcessMessage(PID_BROWSER, message);
  EXPECT_EQ(1u, recorder.Take().size());
  EXPECT_FALSE(message->IsValid());
  process_->CloseBrowser(browser);
}

// Blink, third_party/blink/renderer/bindings/core/v8/script_controller.cc,
// ScriptController::RegisterExtensionIfNeeded: an extension whose name is
// registered already is dropped; libcef/renderer/v8_impl.cc's
// CefRegisterExtension answers true either way.
TEST_F(RendererRulesTest, ExtensionNameRegisteredTwiceKeepsTheFirstCode) {
  app_->on_webkit_initialized = [] {
    EXPECT_TRUE(CefRegisterExtension("ext", "var which = 'first';", nullptr));
    EXPECT_TRUE(CefRegisterExtension("ext", "var which = 'second';", nullptr));
    EXPECT_TRUE(CefRegisterExtension("other", "var other = which;", nullptr));
  };
  process_->Start();
  ASSERT_EQ(2u, process_->extensions().size());
  CefRefPtr<cefsim::Browser> browser = process_->CreateBrowser(0);
  process_->LoadFrame(browser->GetMainFrame(), "https://page.test/");
  EXPECT_EQ("first,first",
            process_->ExecuteJavaScript(browser->GetMainFrame(),
                                        "[which, other].join()")
                .value);
  process_->CloseBrowser(browser);
}

}  // namespace
