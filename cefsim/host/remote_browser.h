// The host's view of the renderer's browsers and frames, as CefBrowser and
// CefFrame are in the browser process: the frame that a message came
// through, and where the host runs script (the host kit's DeliverEvent calls
// ExecuteJavaScript on it).
#ifndef CEFSIM_HOST_REMOTE_BROWSER_H_
#define CEFSIM_HOST_REMOTE_BROWSER_H_

#include <vector>

#include "cefsim/src/common/frame_tree_browser.h"
#include "include/cef_browser.h"
#include "include/cef_frame.h"
#include "include/cef_v8.h"

namespace host {

class RemoteBrowser;
class RendererHost;

// A frame runs in the host's renderer unless it is a main frame that is
// remote there (a cross-site sub-frame's renderer): such a frame has its
// page in another render process, which this host does not run.
class RemoteFrame : public CefFrame {
 public:
  // CefFrame. Once the browser is closed or the host gone, the frame is
  // invalid and sends nothing.
  bool IsValid() override;
  // Loads an empty page at |url|: a navigation. Nothing is sent for a frame
  // that is not in the renderer.
  void LoadURL(const CefString& url) override;
  // Sent to the renderer without waiting; an exception reaches the host as
  // a report. RendererHost::WaitForPending waits for it to have run. Nothing
  // is sent for a frame that is not in the renderer.
  void ExecuteJavaScript(const CefString& code,
                         const CefString& script_url,
                         int start_line) override;
  bool IsMain() override;
  bool IsFocused() override;
  CefString GetName() override;
  int64 GetIdentifier() override;
  CefRefPtr<CefFrame> GetParent() override;
  CefString GetURL() override;
  CefRefPtr<CefBrowser> GetBrowser() override;
  // Script contexts live in the renderer only: null.
  CefRefPtr<CefV8Context> GetV8Context() override;
  // The channel carries no messages to the renderer (the product handles
  // none); nothing is sent.
  void SendProcessMessage(CefProcessId target_process,
                          CefRefPtr<CefProcessMessage> message) override;

  // False for a main frame that is remote in the host's renderer.
  bool in_renderer() const { return in_renderer_; }

 private:
  friend class RemoteBrowser;
  friend class RendererHost;

  RemoteFrame(RendererHost* host,
              RemoteBrowser* browser,
              int64 identifier,
              const CefString& name,
              RemoteFrame* parent,
              bool in_renderer);

  RendererHost* host_;      // Cleared when the host goes.
  RemoteBrowser* browser_;  // Cleared when the browser object goes.
  const int64 identifier_;
  const CefString name_;
  RemoteFrame* const parent_;
  const bool in_renderer_;
  CefString url_;

  IMPLEMENT_REFCOUNTING(RemoteFrame);
};

// Closed by the host, and when the host goes. As in the browser process, it
// gives out every frame, the main frame also when the renderer has it as a
// remote frame.
class RemoteBrowser : public cefsim::FrameTreeBrowser<RemoteFrame> {
 public:
  // Sub-frame |index| counts from 1; null when there is none.
  CefRefPtr<RemoteFrame> subframe(size_t index) const;

 private:
  friend class RendererHost;

  RemoteBrowser(RendererHost* host,
                int identifier,
                const std::vector<int64>& frame_ids,
                cefsim::MainFrame main_frame);
  ~RemoteBrowser() override;

  IMPLEMENT_REFCOUNTING(RemoteBrowser);
};

}  // namespace host

#endif  // CEFSIM_HOST_REMOTE_BROWSER_H_
