// The host's view of the renderer's browsers and frames, as CefBrowser and
// CefFrame are in the browser process: the frame that a message came
// through, and where the host runs script (the host kit's DeliverEvent calls
// ExecuteJavaScript on it).
#ifndef HOST_REMOTE_BROWSER_H_
#define HOST_REMOTE_BROWSER_H_

#include <vector>

#include "cefsim/frame_tree_browser.h"
#include "include/cef_browser.h"
#include "include/cef_frame.h"
#include "include/cef_v8.h"

namespace host {

class RemoteBrowser;
class RendererHost;

class RemoteFrame : public CefFrame {
 public:
  // CefFrame. Once the browser is closed or the host gone, the frame is
  // invalid and sends nothing.
  bool IsValid() override;
  // Loads an empty page at |url|: a navigation.
  void LoadURL(const CefString& url) override;
  // Sent to the renderer without waiting; an exception reaches the host as
  // a report. RendererHost::WaitForPending waits for it to have run.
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

 private:
  friend class RemoteBrowser;
  friend class RendererHost;

  RemoteFrame(RendererHost* host,
              RemoteBrowser* browser,
              int64 identifier,
              const CefString& name,
              RemoteFrame* parent);

  RendererHost* host_;      // Cleared when the host goes.
  RemoteBrowser* browser_;  // Cleared when the browser object goes.
  const int64 identifier_;
  const CefString name_;
  RemoteFrame* const parent_;
  CefString url_;

  IMPLEMENT_REFCOUNTING(RemoteFrame);
};

// Closed by the host, and when the host goes.
class RemoteBrowser : public cefsim::FrameTreeBrowser<RemoteFrame> {
 public:
  // Sub-frame |index| counts from 1; null when there is none.
  CefRefPtr<RemoteFrame> subframe(size_t index) const;

 private:
  friend class RendererHost;

  RemoteBrowser(RendererHost* host,
                int identifier,
                const std::vector<int64>& frame_ids);
  ~RemoteBrowser() override;

  IMPLEMENT_REFCOUNTING(RemoteBrowser);
};

}  // namespace host

#endif  // HOST_REMOTE_BROWSER_H_
