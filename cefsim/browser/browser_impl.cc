#include "cefsim/browser/browser_impl.h"

#include <atomic>
#include <utility>

#include "cefsim/browser/browser_process.h"
#include "cefsim/browser/html_document.h"
#include "cefsim/browser/page_url.h"
#include "include/base/cef_logging.h"
#include "include/cef_task.h"

namespace cefsim {
namespace browser {
namespace {

int NextBrowserId() {
  static std::atomic<int> next{1};
  return next.fetch_add(1);
}

int64 NextFrameId() {
  static std::atomic<int64> next{1};
  return next.fetch_add(1);
}

std::u16string Utf16(const std::string& text) {
  return CefString(text).ToString16();
}

// The document URL of Chromium's error pages (kUnreachableWebDataURL in
// content/public/common/url_constants.cc): of an origin of its own.
constexpr char kErrorPageUrl[] = "chrome-error://chromewebdata/";

// Chromium's text for a net error, as CEF's OnLoadError passes it.
std::string ErrorText(cef_errorcode_t error) {
  switch (error) {
    case ERR_FILE_NOT_FOUND:
      return "net::ERR_FILE_NOT_FOUND";
    case ERR_ACCESS_DENIED:
      return "net::ERR_ACCESS_DENIED";
    case ERR_INVALID_URL:
      return "net::ERR_INVALID_URL";
    case ERR_UNKNOWN_URL_SCHEME:
      return "net::ERR_UNKNOWN_URL_SCHEME";
    case ERR_ABORTED:
      return "net::ERR_ABORTED";
    default:
      return "net::ERR_FAILED";
  }
}

}  // namespace

struct Document {
  std::string url;
  cef_errorcode_t error = ERR_NONE;
  HtmlDocument html;
};

namespace {

Document ReadDocument(const std::string& url) {
  Document document;
  document.url = url;
  UrlContent content = ReadUrl(url);
  document.error = content.error;
  if (content.error == ERR_NONE)
    document.html = ReadHtmlDocument(content.text);
  return document;
}

// Chromium refuses file: URLs to any page that is not itself a file.
bool MayLoad(const std::string& document_url, const std::string& url) {
  return !IsFileUrl(url) || IsFileUrl(document_url);
}

}  // namespace

FrameImpl::FrameImpl(BrowserImpl* browser,
                     int64 identifier,
                     const CefString& name,
                     FrameImpl* parent,
                     RendererProcess* renderer,
                     int64_t renderer_frame_id)
    : TreeFrame(browser, identifier, name, parent, true),
      owner_(browser),
      renderer_(renderer),
      renderer_frame_id_(renderer_frame_id) {}

FrameImpl::~FrameImpl() = default;

void FrameImpl::ExecuteJavaScript(const CefString& code,
                                  const CefString& script_url,
                                  int start_line) {
  if (!CefCurrentlyOn(TID_UI)) {
    CefRefPtr<FrameImpl> self(this);
    PostUiTask([self, code, script_url, start_line] {
      self->ExecuteJavaScript(code, script_url, start_line);
    });
    return;
  }
  if (!IsValid())
    return;
  renderer_->ExecuteJavaScript(renderer_frame_id_, code.ToString16(),
                               script_url.ToString16(), start_line);
}

void FrameImpl::LoadURL(const CefString& url) {
  if (!CefCurrentlyOn(TID_UI)) {
    CefRefPtr<FrameImpl> self(this);
    PostUiTask([self, url] { self->LoadURL(url); });
    return;
  }
  if (IsValid())
    owner_->LoadDocument(this, url.ToString());
}

BrowserImpl::BrowserImpl(int identifier, CefRefPtr<CefClient> client)
    : FrameTreeBrowser(identifier),
      client_(client),
      frame_handler_(client ? client->GetFrameHandler() : nullptr) {}

BrowserImpl::~BrowserImpl() = default;

CefRefPtr<BrowserImpl> BrowserImpl::Create(CefRefPtr<CefClient> client,
                                           const std::string& url) {
  BrowserProcess* process = BrowserProcess::Get();
  if (!process)
    return nullptr;
  CefRefPtr<BrowserImpl> browser = new BrowserImpl(NextBrowserId(), client);
  const Document main = ReadDocument(url);
  const std::string main_site =
      IsDataUrl(url) ? "data:" + std::to_string(browser->GetIdentifier())
                     : SiteOf(url);

  // The main document's iframes, each with the site whose renderer runs it:
  // a data: one stays with the page that holds it.
  struct Subframe {
    IframeElement element;
    std::string url;
    std::string site;
  };
  std::vector<Subframe> subframes;
  std::vector<std::string> refused;
  std::vector<std::string> sites = {main_site};
  std::map<std::string, int> counts;
  for (const IframeElement& element : main.html.iframes) {
    const std::string resolved = ResolveUrl(url, element.src);
    if (resolved.empty() || !MayLoad(url, resolved)) {
      refused.push_back(resolved.empty() ? element.src : resolved);
      continue;
    }
    const std::string site = IsDataUrl(resolved) ? main_site : SiteOf(resolved);
    if (counts[site]++ == 0 && site != main_site)
      sites.push_back(site);
    subframes.push_back({element, resolved, site});
  }

  // One renderer per site, the main frame's first; the others have the main
  // frame as a remote frame, as Chromium's site isolation makes them.
  std::map<std::string, std::vector<channel::CreatedFrame>> created;
  std::map<std::string, RendererProcess*> by_site;
  for (const std::string& site : sites) {
    const bool is_main = site == main_site;
    Renderer* renderer = browser->StartRenderer(
        site, counts[site], is_main ? MainFrame::kLocal : MainFrame::kRemote,
        &created[site]);
    if (!renderer) {
      // The client never heard of this browser: no OnBeforeClose either.
      browser->client_ = nullptr;
      browser->Close();
      return nullptr;
    }
    by_site[site] = renderer->process.get();
  }

  auto add = [&](const std::string& site, size_t index, const CefString& name,
                 FrameImpl* parent) {
    CefRefPtr<FrameImpl> frame =
        new FrameImpl(browser.get(), NextFrameId(), name, parent, by_site[site],
                      created[site][index].id);
    browser->AddFrame(frame);
    browser->by_renderer_id_[{by_site[site], created[site][index].id}] = frame;
    return frame;
  };
  CefRefPtr<FrameImpl> main_frame = add(main_site, 0, CefString(), nullptr);
  std::map<std::string, size_t> used;
  std::vector<CefRefPtr<FrameImpl>> subframe_objects;
  for (size_t i = 0; i < subframes.size(); ++i) {
    // Blink names an unnamed frame uniquely; the stand-in by its position.
    const std::string name = subframes[i].element.name.empty()
                                 ? "subframe" + std::to_string(i + 1)
                                 : subframes[i].element.name;
    subframe_objects.push_back(add(subframes[i].site, ++used[subframes[i].site],
                                   name, main_frame.get()));
  }

  process->AddBrowser(browser);
  if (client) {
    if (CefRefPtr<CefLifeSpanHandler> handler = client->GetLifeSpanHandler())
      handler->OnAfterCreated(browser.get());
  }
  for (const std::string& blocked : refused) {
    browser->ConsoleMessage(LOGSEVERITY_ERROR,
                            "Not allowed to load local resource: " + blocked,
                            url, 0);
  }
  browser->main_end_pending_ = true;
  browser->subframe_loads_before_main_ = static_cast<int>(subframes.size());
  browser->StartLoad(main_frame, main, /*iframes_made=*/true);
  for (size_t i = 0; i < subframes.size(); ++i) {
    browser->StartLoad(subframe_objects[i], ReadDocument(subframes[i].url),
                       /*iframes_made=*/false);
  }
  return browser;
}

BrowserImpl::Renderer* BrowserImpl::StartRenderer(
    const std::string& site,
    int subframes,
    MainFrame main_frame,
    std::vector<channel::CreatedFrame>* frames) {
  std::unique_ptr<RendererProcess> process =
      BrowserProcess::Get()->LaunchRenderer(this);
  if (!process)
    return nullptr;
  channel::BrowserCreated reply;
  if (!process->CreateBrowser(subframes, main_frame, &reply)) {
    LOG(ERROR) << "the render process made no browser: " << process->Failure();
    BrowserProcess::Get()->Retire(std::move(process));
    return nullptr;
  }
  *frames = std::move(reply.frames);
  renderers_.push_back({std::move(process), site, reply.browser_id});
  return &renderers_.back();
}

void BrowserImpl::StartLoad(CefRefPtr<FrameImpl> frame,
                            const Document& document,
                            bool iframes_made) {
  frame->set_url(document.url);
  if (document.error != ERR_NONE) {
    LoadError(frame, document.error, document.url);
    // Chromium commits an error page in the frame (navigation_request.cc),
    // so scripts the host sends it run; CEF calls no OnLoadEnd for it
    // (browser_contents_delegate.cc).
    frame->renderer()->LoadPage(frame->renderer_frame_id(),
                                Utf16(kErrorPageUrl), {}, [] {});
    return;
  }
  if (!iframes_made && !document.html.iframes.empty()) {
    LOG(WARNING) << "the stand-in makes the sub-frames of a new browser's "
                    "main document only: the iframes of "
                 << document.url << " are not loaded";
  }
  std::vector<channel::PageScript> scripts;
  for (const ScriptElement& element : document.html.scripts) {
    if (!element.has_src) {
      // Line breaks before the text keep its lines the document's, so an
      // exception names the line a developer sees in the file.
      scripts.push_back(
          {Utf16(std::string(element.line - 1, '\n') + element.code),
           Utf16(document.url)});
      continue;
    }
    const std::string src = ResolveUrl(document.url, element.src);
    if (src.empty() || !MayLoad(document.url, src)) {
      ConsoleMessage(LOGSEVERITY_ERROR,
                     "Not allowed to load local resource: " +
                         (src.empty() ? element.src : src),
                     document.url, element.line);
      continue;
    }
    UrlContent content = ReadUrl(src);
    if (content.error != ERR_NONE) {
      // A script that does not load is skipped; the next ones still run.
      ConsoleMessage(LOGSEVERITY_ERROR,
                     "Failed to load resource: " + ErrorText(content.error),
                     src, 0);
      continue;
    }
    scripts.push_back({Utf16(content.text), Utf16(src)});
  }
  CefRefPtr<BrowserImpl> self(this);
  frame->renderer()->LoadPage(frame->renderer_frame_id(), Utf16(document.url),
                              std::move(scripts), [self, frame] {
                                PostUiTask([self, frame] {
                                  if (self->IsValid())
                                    self->LoadEnded(frame);
                                });
                              });
}

void BrowserImpl::LoadDocument(CefRefPtr<FrameImpl> frame,
                               const std::string& url) {
  std::string site = IsDataUrl(url) ? std::string() : SiteOf(url);
  bool same_renderer = site.empty();
  for (const Renderer& renderer : renderers_) {
    if (renderer.process.get() == frame->renderer() && renderer.site == site)
      same_renderer = true;
  }
  if (frame->IsMain()) {
    main_end_pending_ = true;
    subframe_loads_before_main_ = 0;
  }
  if (!same_renderer) {
    // Moving a frame to another render process is not modelled.
    LOG(WARNING) << "the stand-in loads a frame's new document in the same "
                    "render process only: "
                 << url << " is of another site";
    frame->set_url(url);
    LoadError(frame, ERR_ABORTED, url);
    return;
  }
  StartLoad(frame, ReadDocument(url), /*iframes_made=*/false);
}

void BrowserImpl::LoadEnded(CefRefPtr<FrameImpl> frame) {
  CefRefPtr<CefLoadHandler> handler =
      client_ ? client_->GetLoadHandler() : nullptr;
  if (!frame->IsMain()) {
    if (handler)
      handler->OnLoadEnd(this, frame.get(), 200);
    if (subframe_loads_before_main_ > 0)
      --subframe_loads_before_main_;
  } else {
    main_loaded_ = true;
  }
  EndMainLoad();
}

void BrowserImpl::EndMainLoad() {
  // Chromium's load event of the main frame waits for its sub-frames.
  if (!main_loaded_ || !main_end_pending_ || subframe_loads_before_main_ > 0)
    return;
  main_end_pending_ = false;
  main_loaded_ = false;
  CefRefPtr<CefLoadHandler> handler =
      client_ ? client_->GetLoadHandler() : nullptr;
  if (handler && IsValid())
    handler->OnLoadEnd(this, GetMainFrame(), 200);
}

void BrowserImpl::LoadError(CefRefPtr<FrameImpl> frame,
                            cef_errorcode_t error,
                            const std::string& url) {
  CefRefPtr<BrowserImpl> self(this);
  PostUiTask([self, frame, error, url] {
    if (!self->IsValid())
      return;
    if (self->client_) {
      if (CefRefPtr<CefLoadHandler> handler = self->client_->GetLoadHandler())
        handler->OnLoadError(self.get(), frame.get(), error, ErrorText(error),
                             url);
    }
    if (frame->IsMain()) {
      self->main_end_pending_ = false;
    } else if (self->subframe_loads_before_main_ > 0) {
      // A sub-frame that failed is done as far as the main frame waits.
      --self->subframe_loads_before_main_;
      self->EndMainLoad();
    }
  });
}

void BrowserImpl::ConsoleMessage(cef_log_severity_t level,
                                 const std::string& message,
                                 const std::string& source,
                                 int line) {
  CefRefPtr<BrowserImpl> self(this);
  PostUiTask([self, level, message, source, line] {
    if (!self->IsValid())
      return;
    CefRefPtr<CefDisplayHandler> handler =
        self->client_ ? self->client_->GetDisplayHandler() : nullptr;
    if (handler &&
        handler->OnConsoleMessage(self.get(), level, message, source, line)) {
      return;
    }
    // What CEF logs for a console message that no handler took.
    LOG(INFO) << "\"" << message << "\", source: " << source << " (" << line
              << ")";
  });
}

CefRefPtr<FrameImpl> BrowserImpl::FindFrame(RendererProcess* renderer,
                                            int64_t id) const {
  auto it = by_renderer_id_.find({renderer, id});
  return it == by_renderer_id_.end() ? nullptr : it->second;
}

void BrowserImpl::OnProcessMessage(RendererProcess* from,
                                   channel::ProcessMessage sent) {
  CefRefPtr<FrameImpl> frame = FindFrame(from, sent.frame_id);
  if (!frame)
    return;
  CefRefPtr<BrowserImpl> self(this);
  CefRefPtr<CefProcessMessage> message = sent.message;
  PostUiTask([self, frame, message] {
    // A browser that closed meanwhile gets nothing more, as in CEF.
    if (!self->IsValid() || !frame->IsValid() || !self->client_)
      return;
    self->client_->OnProcessMessageReceived(self.get(), frame.get(),
                                            PID_RENDERER, message);
  });
}

void BrowserImpl::OnUncaughtException(
    RendererProcess* from,
    const channel::UncaughtException& report) {
  if (!FindFrame(from, report.frame_id))
    return;
  // Chromium reports it as an error on the page's console.
  ConsoleMessage(LOGSEVERITY_ERROR, CefString(report.message).ToString(),
                 CefString(report.script_url).ToString(), report.line);
}

bool BrowserImpl::Receive(std::chrono::milliseconds wait) {
  bool waited = false;
  for (Renderer& renderer : renderers_) {
    waited |= renderer.process->listening();
    if (!renderer.process->Receive(wait) && !renderer.failure_logged) {
      renderer.failure_logged = true;
      LOG(ERROR) << "the render process of " << renderer.site
                 << " failed: " << renderer.process->Failure();
    }
  }
  return waited;
}

void BrowserImpl::CloseBrowser(bool force_close) {
  if (!CefCurrentlyOn(TID_UI)) {
    CefRefPtr<BrowserImpl> self(this);
    PostUiTask([self, force_close] { self->CloseBrowser(force_close); });
    return;
  }
  if (closing_ || !IsValid())
    return;
  closing_ = true;
  if (client_) {
    // CEF closes the window when DoClose returns false and leaves that to
    // the host otherwise; there is no window here, so the browser closes.
    if (CefRefPtr<CefLifeSpanHandler> handler = client_->GetLifeSpanHandler())
      handler->DoClose(this);
  }
  CefRefPtr<BrowserImpl> self(this);
  PostUiTask([self] { self->Close(); });
}

void BrowserImpl::Close() {
  if (!IsValid())
    return;
  BrowserProcess* process = BrowserProcess::Get();
  for (Renderer& renderer : renderers_) {
    renderer.process->CloseBrowser(renderer.renderer_browser_id);
    if (process)
      process->Retire(std::move(renderer.process));
  }
  renderers_.clear();
  by_renderer_id_.clear();
  FrameTreeBrowser::Close();
  CefRefPtr<CefClient> client = client_;
  if (client) {
    if (CefRefPtr<CefLifeSpanHandler> handler = client->GetLifeSpanHandler())
      handler->OnBeforeClose(this);
  }
  // Then every frame but the main frame is detached, as CEF 108's
  // CefBrowserInfo::RemoveAllFrames does after OnBeforeClose.
  if (frame_handler_) {
    const std::vector<CefRefPtr<FrameImpl>> frames = this->frames();
    for (const CefRefPtr<FrameImpl>& frame : frames) {
      if (frame == frames.front())
        continue;
      frame->Detach();
      frame_handler_->OnFrameDetached(this, frame.get());
    }
  }
  frame_handler_ = nullptr;
  // The client often holds the browser; letting go ends the cycle.
  client_ = nullptr;
  if (process)
    process->RemoveBrowser(this);
}

}  // namespace browser
}  // namespace cefsim

using cefsim::browser::BrowserImpl;

bool CefBrowserHost::CreateBrowser(
    const CefWindowInfo& /*windowInfo*/,
    CefRefPtr<CefClient> client,
    const CefString& url,
    const CefBrowserSettings& /*settings*/,
    CefRefPtr<CefDictionaryValue> /*extra_info*/,
    CefRefPtr<CefRequestContext> /*request_context*/) {
  if (!cefsim::browser::BrowserProcess::Get())
    return false;
  const std::string address = url.ToString();
  return cefsim::browser::PostUiTask(
      [client, address] { BrowserImpl::Create(client, address); });
}

CefRefPtr<CefBrowser> CefBrowserHost::CreateBrowserSync(
    const CefWindowInfo& /*windowInfo*/,
    CefRefPtr<CefClient> client,
    const CefString& url,
    const CefBrowserSettings& /*settings*/,
    CefRefPtr<CefDictionaryValue> /*extra_info*/,
    CefRefPtr<CefRequestContext> /*request_context*/) {
  if (!CefCurrentlyOn(TID_UI)) {
    LOG(ERROR) << "CreateBrowserSync is for the UI thread";
    return nullptr;
  }
  return BrowserImpl::Create(client, url.ToString()).get();
}
