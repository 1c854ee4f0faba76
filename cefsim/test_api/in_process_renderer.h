// The set-up that tests, fuzzers and benchmarks share to run an
// application's pages in this process: a started render process, its
// browsers with every frame loaded, and a record of what the frames send.
#ifndef CEFSIM_TEST_API_IN_PROCESS_RENDERER_H_
#define CEFSIM_TEST_API_IN_PROCESS_RENDERER_H_

#include "cefsim/test_api/browser.h"
#include "cefsim/test_api/render_process.h"
#include "cefsim/test_api/script_result.h"
#include "cefsim/test_api/sent_messages.h"
#include "include/cef_app.h"

namespace cefsim {

class InProcessRenderer {
 public:
  // Starts a render process of |app|, as CEF's renderer starts one.
  explicit InProcessRenderer(CefRefPtr<CefApp> app);
  InProcessRenderer(const InProcessRenderer&) = delete;
  InProcessRenderer& operator=(const InProcessRenderer&) = delete;
  // Closes every browser; the process is gone after.
  ~InProcessRenderer();

  // A browser with a main frame and |subframes| sub-frames (see
  // RenderProcess::CreateBrowser), each loaded at |url| with its main-world
  // context made now, as CEF's GetV8Context makes it.
  // |web_preferences| as the browser process would send them.
  CefRefPtr<Browser> OpenBrowser(
      const CefString& url,
      int subframes = 0,
      MainFrame main_frame = MainFrame::kLocal,
      const WebPreferences& web_preferences = WebPreferences());
  // Loads |frame| again at its URL: the old contexts are released, the new
  // main-world context made now.
  void Reload(CefRefPtr<CefFrame> frame);

  // |code| in the frame's context as CefFrame::ExecuteJavaScript runs it.
  ScriptResult Run(CefRefPtr<CefFrame> frame, const CefString& code) {
    return process_.ExecuteJavaScript(frame, code);
  }

  RenderProcess& process() { return process_; }
  // Every message the frames have sent, until taken.
  SentMessageRecorder& sent() { return sent_; }

 private:
  SentMessageRecorder sent_;
  RenderProcess process_;
};

}  // namespace cefsim

#endif  // CEFSIM_TEST_API_IN_PROCESS_RENDERER_H_
