// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// A browser in the stand-in's browser process, as CefBrowser and
// CefBrowserHost: its frames, the render processes its sites run in, its
// loads, and the messages and console output those renderers send, handed
// to the client on the UI thread.
#ifndef CEFSIM_BROWSER_BROWSER_IMPL_H_
#define CEFSIM_BROWSER_BROWSER_IMPL_H_

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cefsim/browser/renderer_process.h"
#include "cefsim/common/frame_tree.h"
#include "include/cef_browser.h"
#include "include/cef_client.h"

namespace cefsim {
namespace browser {

class BrowserImpl;
struct Document;

// Every frame is in the browser process; its page runs in the renderer of
// its site, where the renderer knows it by an id of its own.
class FrameImpl : public TreeFrame {
 public:
  FrameImpl(BrowserImpl* browser,
            int64 identifier,
            const CefString& name,
            FrameImpl* parent,
            RendererProcess* renderer,
            int64_t renderer_frame_id);

  // CefFrame:
  // From any thread: posted to the UI thread, then sent to the renderer.
  // Nothing is sent once the frame is invalid.
  void ExecuteJavaScript(const CefString& code,
                         const CefString& script_url,
                         int start_line) override;
  // A new document in this frame, in its renderer: a URL of another site
  // fails with OnLoadError, and the new document's iframes are not made.
  void LoadURL(const CefString& url) override;
  // To the frame's render process only (CefFrameHostImpl); the message
  // gives up its arguments at once and is invalid after.
  void SendProcessMessage(CefProcessId target_process,
                          CefRefPtr<CefProcessMessage> message) override;

  RendererProcess* renderer() const { return renderer_; }
  int64_t renderer_frame_id() const { return renderer_frame_id_; }
  // A document sent to the renderer whose scripts have not finished.
  bool load_pending() const { return load_pending_; }
  void set_load_pending(bool pending) { load_pending_ = pending; }

 private:
  ~FrameImpl() override;

  BrowserImpl* const owner_;
  RendererProcess* const renderer_;
  const int64_t renderer_frame_id_;
  bool load_pending_ = false;

  IMPLEMENT_REFCOUNTING(FrameImpl);
};

class BrowserImpl : public FrameTreeBrowser<FrameImpl>,
                    public CefBrowserHost,
                    private RendererProcess::Delegate {
 public:
  // Made by CreateBrowserSync on the UI thread; null, logged, when a
  // renderer did not start.
  static CefRefPtr<BrowserImpl> Create(CefRefPtr<CefClient> client,
                                       const std::string& url);

  // CefBrowser:
  CefRefPtr<CefBrowserHost> GetHost() override { return this; }

  // CefBrowserHost:
  CefRefPtr<CefBrowser> GetBrowser() override { return this; }
  void CloseBrowser(bool force_close) override;
  CefRefPtr<CefClient> GetClient() override { return client_; }
  bool HasView() override { return false; }

  // Reads what the browser's renderers sent within |wait| each; false when
  // none was there to wait on.
  bool Receive(std::chrono::milliseconds wait);
  // The channels of its renderers, for the loop to sleep on.
  void AddChannelsTo(std::vector<pollfd>* waits) const;

  // A navigation of |frame| to |url| (CefFrame::LoadURL).
  void LoadDocument(CefRefPtr<FrameImpl> frame, const std::string& url);
  // Every renderer closes the browser and ends; the browser is invalid.
  void Close();

 private:
  struct Renderer {
    std::unique_ptr<RendererProcess> process;
    std::string site;
    int renderer_browser_id = 0;
    bool failure_logged = false;
  };

  BrowserImpl(int identifier, CefRefPtr<CefClient> client);
  ~BrowserImpl() override;

  // RendererProcess::Delegate:
  void OnProcessMessage(RendererProcess* from,
                        channel::ProcessMessage sent) override;
  void OnUncaughtException(RendererProcess* from,
                           const channel::UncaughtException& report) override;
  void OnConsoleMessage(RendererProcess* from,
                        const channel::ConsoleMessage& report) override;

  CefRefPtr<FrameImpl> FindFrame(RendererProcess* renderer, int64_t id) const;
  // The renderer of |site|, started for |subframes| frames of the browser.
  Renderer* StartRenderer(const std::string& site,
                          int subframes,
                          MainFrame main_frame,
                          std::vector<channel::CreatedFrame>* frames);
  void ConsoleMessage(cef_log_severity_t level,
                      const std::string& message,
                      const std::string& source,
                      int line);
  // The document's scripts, read in order, sent to run in |frame|; a
  // warning when it has iframes and they were not made (|iframes_made|
  // only for the main document CreateBrowser loads). A document that loaded
  // commits first: OnLoadStart with |transition|.
  void StartLoad(CefRefPtr<FrameImpl> frame,
                 const Document& document,
                 bool iframes_made,
                 cef_transition_type_t transition);
  void LoadError(CefRefPtr<FrameImpl> frame,
                 cef_errorcode_t error,
                 const std::string& url);
  // After each load, an error page's too: the main frame's OnLoadEnd waits
  // for its sub-frames.
  void LoadEnded(CefRefPtr<FrameImpl> frame, int http_status);
  void EndMainLoad();
  // A renderer that failed: its sub-frames are gone and their loads end, so
  // the rest of the page goes on; the host hears of its main frame's.
  void RendererGone(RendererProcess* process);

  CefRefPtr<CefClient> client_;
  // Taken when the browser is made, as CEF caches it.
  CefRefPtr<CefFrameHandler> frame_handler_;
  std::vector<Renderer> renderers_;
  std::map<std::pair<RendererProcess*, int64_t>, CefRefPtr<FrameImpl>>
      by_renderer_id_;
  // The main frame's OnLoadEnd waits for these sub-frame loads.
  int subframe_loads_before_main_ = 0;
  bool main_loaded_ = false;
  int main_status_ = 0;
  bool main_end_pending_ = false;
  bool closing_ = false;

  IMPLEMENT_REFCOUNTING(BrowserImpl);
};

}  // namespace browser
}  // namespace cefsim

#endif  // CEFSIM_BROWSER_BROWSER_IMPL_H_
