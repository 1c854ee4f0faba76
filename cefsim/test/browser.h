// Stand-in browsers and frames of the render process. A browser has a main
// frame and sub-frames; the main frame may be remote (in another render
// process), as it is for a cross-site sub-frame's renderer. What frames send
// goes to the process's message sink (sent_messages.h).
#ifndef CEFSIM_TEST_BROWSER_H_
#define CEFSIM_TEST_BROWSER_H_

#include <vector>

#include "cefsim/src/common/frame_tree_browser.h"
#include "cefsim/src/common/ref_counted.h"
#include "cefsim/test/script_result.h"
#include "include/cef_browser.h"
#include "include/cef_frame.h"
#include "include/cef_v8.h"

namespace cefsim {

class Browser;
class RenderProcess;

// A remote frame stands for one that runs in another render process: CEF's
// renderer has no CefFrame for it, so the browser never gives it out, it is
// invalid, has no script context and sends nothing. It is kept for its
// identifier, which the browser process knows it by.
class Frame : public CefFrame, public LiveObject {
 public:
  // CefFrame:
  bool IsValid() override;
  // Records the URL; navigation is driven by RenderProcess::LoadFrame.
  void LoadURL(const CefString& url) override;
  // Runs |code| in the frame's current context; an exception goes to the
  // render-process handler's OnUncaughtException. The outcome is kept in
  // last_script_result().
  void ExecuteJavaScript(const CefString& code,
                         const CefString& script_url,
                         int start_line) override;
  // True for the main frame only, while attached; a sub-frame whose parent
  // is remote is not main either.
  bool IsMain() override;
  bool IsFocused() override;
  CefString GetName() override;
  int64 GetIdentifier() override;
  // Null for the main frame, when the parent is remote and once detached.
  CefRefPtr<CefFrame> GetParent() override;
  CefString GetURL() override;
  // Null once the frame is detached (its browser closed), as in CEF.
  CefRefPtr<CefBrowser> GetBrowser() override;
  CefRefPtr<CefV8Context> GetV8Context() override;
  void SendProcessMessage(CefProcessId target_process,
                          CefRefPtr<CefProcessMessage> message) override;

  const std::vector<CefString>& requested_urls() const {
    return requested_urls_;
  }
  const ScriptResult& last_script_result() const { return last_script_result_; }
  bool is_remote() const { return remote_; }

 private:
  friend class Browser;
  friend class RenderProcess;

  Frame(Browser* browser,
        int64 identifier,
        const CefString& name,
        Frame* parent,
        bool remote);
  ~Frame() override;

  Browser* browser_;  // Not owned; cleared by ~Browser.
  const int64 identifier_;
  const CefString name_;
  Frame* const parent_;  // The main frame, owned by the same browser.
  const bool remote_;
  CefString url_;
  CefRefPtr<CefV8Context> context_;
  std::vector<CefString> requested_urls_;
  ScriptResult last_script_result_;

  CEFSIM_IMPLEMENT_REFCOUNTING(Frame);
};

// Its sub-frames are named "subframe1", ... and are always local.
class Browser : public FrameTreeBrowser<Frame>, public LiveObject {
 public:
  // The stand-in's main frame, also when it is remote (GetMainFrame then
  // gives null).
  CefRefPtr<Frame> main_frame() const { return frames_.front(); }

 private:
  friend class RenderProcess;

  Browser(int identifier, int subframe_count, MainFrame main_frame);
  ~Browser() override;

  // FrameTreeBrowser:
  bool IsLocal(const Frame& frame) const override { return !frame.remote_; }

  CEFSIM_IMPLEMENT_REFCOUNTING(Browser);
};

// The stand-in frame behind |frame|, or null when it is not one.
Frame* AsStandInFrame(CefRefPtr<CefFrame> frame);

}  // namespace cefsim

#endif  // CEFSIM_TEST_BROWSER_H_
