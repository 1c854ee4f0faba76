// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// A browser in the stand-in's browser process, as CefBrowser and
// CefBrowserHost: its frames, the render processes its sites run in, its
// loads, and the messages and console output those renderers send, handed
// to the client on the UI thread.
#ifndef CEFSIM_BROWSER_BROWSER_IMPL_H_
#define CEFSIM_BROWSER_BROWSER_IMPL_H_

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cefsim/browser/renderer_process.h"
#include "cefsim/browser/resource_loader.h"
#include "cefsim/browser/text_decoding.h"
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
  // A new document in this frame. The main frame's, of another site,
  // commits in a renderer of that site with a new frame object; a
  // sub-frame's of another site fails with OnLoadError. The new document's
  // iframes are not made.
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

  // Each navigation of the frame gets the next number; what arrives for an
  // older one is dropped, as a new navigation cancels the one pending.
  uint64_t StartNavigation() { return ++navigation_; }
  uint64_t navigation() const { return navigation_; }
  // From the commit until its document reaches the renderer (its scripts
  // are read meanwhile), the host's scripts are for the new document: they
  // wait, and go after it.
  void BeginCommit();
  void EndCommit();
  // A newer navigation replaced the commit of |navigation| before its
  // document reached the renderer: what waited for it was for a document
  // that never runs, and is dropped.
  void AbandonCommit(uint64_t navigation);

  // The encoding of the frame's document, which a same-origin child's
  // document without one of its own takes.
  TextEncoding encoding() const { return encoding_; }
  void set_encoding(TextEncoding encoding) { encoding_ = encoding; }
  // Null for the main frame and once the frame is detached.
  FrameImpl* parent_frame() const {
    return static_cast<FrameImpl*>(tree_parent());
  }

 private:
  struct QueuedScript {
    std::u16string code;
    std::u16string script_url;
    int start_line;
  };

  ~FrameImpl() override;

  BrowserImpl* const owner_;
  RendererProcess* const renderer_;
  const int64_t renderer_frame_id_;
  TextEncoding encoding_ = TextEncoding::kWindows1252;
  bool load_pending_ = false;
  uint64_t navigation_ = 0;
  bool committing_ = false;
  uint64_t commit_navigation_ = 0;
  std::vector<QueuedScript> queued_;

  IMPLEMENT_REFCOUNTING(FrameImpl);
};

class BrowserImpl : public FrameTreeBrowser<FrameImpl>,
                    public CefBrowserHost,
                    private RendererProcess::Delegate {
 public:
  // Made on the UI thread; null, logged, when a renderer did not start.
  // A main document that a client's handler serves is waited for up to a
  // bound; past it the handler goes on on the IO thread, the browser is
  // made without frames (OnAfterCreated then), and its frames and
  // renderers come when the document arrives.
  static CefRefPtr<BrowserImpl> Create(CefRefPtr<CefClient> client,
                                       const std::string& url);

  // CefBrowser:
  CefRefPtr<CefBrowserHost> GetHost() override { return this; }

  // CefBrowserHost:
  CefRefPtr<CefBrowser> GetBrowser() override { return this; }
  void CloseBrowser(bool force_close) override;
  CefRefPtr<CefClient> GetClient() override { return client_; }
  bool HasView() override { return false; }

  // Handles what the browser's renderers sent, without waiting.
  void Receive();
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

  // A committed document whose scripts are being read, in order.
  struct PendingPage;

  BrowserImpl(int identifier, CefRefPtr<CefClient> client);
  ~BrowserImpl() override;

  // Makes the renderers and frames of the main document |main| and starts
  // its loads (none when |load| is false); false, with the browser closed,
  // when a renderer did not start.
  bool Build(const Document& main, bool load);
  // Loads |request| off the UI thread; |then| runs on the UI thread while
  // the browser is open. Close cancels what has not ended.
  void Fetch(const ResourceRequest& request,
             std::function<void(LoadedResource)> then);
  // Reads the page's next scripts, then sends the page to its renderer.
  void ContinuePage(std::shared_ptr<PendingPage> page);
  void AddScript(PendingPage* page,
                 channel::PageScript script,
                 size_t leading_lines,
                 size_t leading_columns,
                 const std::string& source);

  // RendererProcess::Delegate:
  void OnProcessMessage(RendererProcess* from,
                        channel::ProcessMessage sent) override;
  void OnUncaughtException(RendererProcess* from,
                           const channel::UncaughtException& report) override;
  void OnConsoleMessage(RendererProcess* from,
                        const channel::ConsoleMessage& report) override;

  CefRefPtr<FrameImpl> FindFrame(RendererProcess* renderer, int64_t id) const;
  // A renderer's sub-frames, in document order: their names, and which
  // run in another renderer.
  struct SubframeNames {
    std::vector<std::u16string> assigned;
    std::vector<std::u16string> unique;
    std::vector<bool> remote;
  };
  // The renderer of |site|, started for |subframes| frames of the browser.
  Renderer* StartRenderer(const std::string& site,
                          int subframes,
                          MainFrame main_frame,
                          const SubframeNames& names,
                          std::vector<channel::CreatedFrame>* frames);
  void ConsoleMessage(cef_log_severity_t level,
                      const std::string& message,
                      const std::string& source,
                      int line);
  // A resource that did not load: Blink's network message, which
  // FrameConsole::ReportMessageToClient keeps from the host (DevTools alone
  // shows it); the stand-in's log says it.
  static void NetworkFailure(const std::string& message,
                             const std::string& url);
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
  // The main frame's document |document| of |site|, whose renderer is not
  // the old one's, commits in a new renderer with a new main frame object.
  void CommitInNewRenderer(CefRefPtr<FrameImpl> old_main,
                           const std::string& site,
                           const Document& document);
  // Takes a sub-frame out of the tree and tells the frame handler.
  void DetachSubframe(CefRefPtr<FrameImpl> frame);
  // The main frame's new document committed: every sub-frame of the old one
  // is detached.
  void DetachOldDocumentsSubframes();
  // A renderer left without frames ends, as Chromium ends a render process
  // that hosts none: all but |kept|.
  void EndRenderersBut(RendererProcess* kept);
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
  // OnAfterCreated was called.
  bool announced_ = false;
  // In the browser process's list, which CefShutdown closes.
  bool listed_ = false;
  // The loads Close cancels, by the number Fetch gave each.
  std::map<uint64_t, std::shared_ptr<ResourceLoad>> loads_;
  uint64_t next_load_ = 0;

  IMPLEMENT_REFCOUNTING(BrowserImpl);
};

}  // namespace browser
}  // namespace cefsim

#endif  // CEFSIM_BROWSER_BROWSER_IMPL_H_
