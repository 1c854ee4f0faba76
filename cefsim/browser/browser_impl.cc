// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "cefsim/browser/browser_impl.h"

#include <signal.h>

#include <atomic>
#include <utility>

#include "cefsim/browser/browser_process.h"
#include "cefsim/browser/html_document.h"
#include "cefsim/browser/page_url.h"
#include "cefsim/browser/resource_loader.h"
#include "cefsim/browser/text_decoding.h"
#include "cefsim/common/process_message_impl.h"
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

// The status CEF 108 reports for a render process that ended, as
// CefBrowserContentsDelegate::PrimaryMainFrameRenderProcessGone maps
// Chromium's (base/process/kill_posix.cc, GetTerminationStatus); false for
// a clean exit, which CEF does not report.
bool TerminationStatusOf(const host::ExitStatus& exit,
                         cef_termination_status_t* status) {
  if (exit.exited) {
    *status = TS_ABNORMAL_TERMINATION;
    return exit.code != 0;
  }
  switch (exit.signal) {
    case SIGINT:
    case SIGKILL:
    case SIGTERM:
      *status = TS_PROCESS_WAS_KILLED;
      break;
    case SIGABRT:
    case SIGBUS:
    case SIGFPE:
    case SIGILL:
    case SIGSEGV:
    case SIGSYS:
    case SIGTRAP:
      *status = TS_PROCESS_CRASHED;
      break;
    default:
      *status = TS_ABNORMAL_TERMINATION;
  }
  return true;
}

}  // namespace

struct Document {
  std::string url;
  cef_errorcode_t error = ERR_NONE;
  int status = 0;  // The response's, which OnLoadEnd reports.
  HtmlDocument html;
};

namespace {

// |frame| is null for the main document of a browser being made, whose
// frames come from that document.
Document ReadDocument(const std::string& url,
                      CefRefPtr<CefBrowser> browser,
                      CefRefPtr<CefFrame> frame,
                      bool main_frame) {
  Document document;
  document.url = url;
  ResourceRequest request;
  request.url = url;
  request.type = main_frame ? RT_MAIN_FRAME : RT_SUB_FRAME;
  request.browser = browser;
  request.frame = frame;
  BrowserProcess* process = BrowserProcess::Get();
  LoadedResource loaded =
      LoadResource(process ? process->io_thread() : nullptr, request);
  document.error = loaded.error;
  document.status = loaded.status;
  if (loaded.error == ERR_NONE)
    document.html = ReadHtmlDocument(loaded.body);
  if (document.html.too_deep) {
    LOG(ERROR) << "the stand-in does not parse " << url
               << ": its elements nest too deeply to read in bounded time";
    document.error = ERR_INSUFFICIENT_RESOURCES;
  }
  return document;
}

// NavigationControllerImpl's answer to a URL over url::kMaxURLChars: no
// navigation at all, only this warning.
bool RefusedAsTooLong(const std::string& url) {
  if (!IsTooLongToLoad(url))
    return false;
  LOG(WARNING) << "Refusing to load URL as it exceeds " << kMaxUrlChars
               << " characters.";
  return true;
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

void FrameImpl::SendProcessMessage(CefProcessId target_process,
                                   CefRefPtr<CefProcessMessage> message) {
  if (target_process != PID_RENDERER)
    return;
  CefRefPtr<CefProcessMessage> taken = internal::TakeForSending(message);
  if (!taken)
    return;
  CefRefPtr<FrameImpl> self(this);
  PostUiTask([self, taken] {
    if (self->IsValid())
      self->renderer_->SendProcessMessage(self->renderer_frame_id_, taken);
  });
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
  const bool refused_url = RefusedAsTooLong(url);
  const Document main = refused_url
                            ? Document{url}
                            : ReadDocument(url, browser.get(), nullptr, true);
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
  size_t skipped = 0;
  for (const IframeElement& element : main.html.iframes) {
    // Blink makes no sub-frame past Page::MaxNumberOfFrames()
    // (HTMLFrameOwnerElement::LoadOrRedirectSubframe).
    if (subframes.size() >= static_cast<size_t>(channel::kMaxSubframes)) {
      ++skipped;
      continue;
    }
    const std::string resolved = ResolveUrl(url, element.src);
    if (RefusedAsTooLong(resolved))
      continue;
    if (resolved.empty() || !MayLoad(url, resolved)) {
      refused.push_back(resolved.empty() ? element.src : resolved);
      continue;
    }
    const std::string site = IsDataUrl(resolved) ? main_site : SiteOf(resolved);
    if (counts[site]++ == 0 && site != main_site)
      sites.push_back(site);
    subframes.push_back({element, resolved, site});
  }

  if (skipped > 0) {
    LOG(WARNING) << skipped << " iframes of " << url << " are not loaded: a "
                 << "page has " << channel::kMaxSubframes
                 << " sub-frames at most";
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
  if (refused_url)
    return browser;
  browser->main_end_pending_ = true;
  browser->subframe_loads_before_main_ = static_cast<int>(subframes.size());
  browser->StartLoad(main_frame, main, /*iframes_made=*/true, TT_EXPLICIT);
  for (size_t i = 0; i < subframes.size(); ++i) {
    browser->StartLoad(subframe_objects[i],
                       ReadDocument(subframes[i].url, browser.get(),
                                    subframe_objects[i].get(), false),
                       /*iframes_made=*/false, TT_AUTO_SUBFRAME);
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
                            bool iframes_made,
                            cef_transition_type_t transition) {
  frame->set_url(document.url);
  CefRefPtr<BrowserImpl> self(this);
  if (document.error != ERR_NONE) {
    LoadError(frame, document.error, document.url);
    // Chromium commits an error page in the frame (navigation_request.cc),
    // so scripts the host sends it run, and its load ends as any
    // document's does: CEF's DidFinishLoad calls OnLoadEnd, with no
    // response to take a status from (browser_contents_delegate.cc).
    frame->set_load_pending(true);
    frame->renderer()->LoadPage(frame->renderer_frame_id(),
                                Utf16(kErrorPageUrl), {}, [self, frame] {
                                  PostUiTask([self, frame] {
                                    if (self->IsValid())
                                      self->LoadEnded(frame, 0);
                                  });
                                });
    return;
  }
  // CEF's DidFinishNavigation: a committed document starts its load before
  // its scripts run (a failed one above gets no OnLoadStart).
  PostUiTask([self, frame, transition] {
    if (!self->IsValid() || !self->client_)
      return;
    if (CefRefPtr<CefLoadHandler> handler = self->client_->GetLoadHandler())
      handler->OnLoadStart(self.get(), frame.get(), transition);
  });
  if (!iframes_made && !document.html.iframes.empty()) {
    LOG(WARNING) << "the stand-in makes the sub-frames of a new browser's "
                    "main document only: the iframes of "
                 << document.url << " are not loaded";
  }
  std::vector<channel::PageScript> scripts;
  // The scripts travel in one channel message: those that do not fit are
  // left out, each reported as a resource Chromium could not load.
  size_t payload = channel::LoadPageBaseSize(Utf16(document.url));
  auto add = [&](channel::PageScript script, size_t leading_lines,
                 const std::string& source, int line) {
    const size_t size = channel::PageScriptSize(script) + 2 * leading_lines;
    if (size > channel::kMaxPayloadSize - payload) {
      ConsoleMessage(LOGSEVERITY_ERROR,
                     "Failed to load resource: " +
                         NetErrorText(ERR_INSUFFICIENT_RESOURCES),
                     source, line);
      return;
    }
    payload += size;
    // Line breaks before the text keep its lines the document's, so an
    // exception names the line a developer sees in the file.
    script.code.insert(0, leading_lines, u'\n');
    scripts.push_back(std::move(script));
  };
  for (const ScriptElement& element : document.html.scripts) {
    if (!element.has_src) {
      add({Utf16(element.code), Utf16(document.url)},
          static_cast<size_t>(element.line - 1), document.url, element.line);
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
    ResourceRequest request;
    request.url = src;
    request.type = RT_SCRIPT;
    request.referrer = document.url;
    request.browser = this;
    request.frame = frame;
    BrowserProcess* process = BrowserProcess::Get();
    const LoadedResource loaded =
        LoadResource(process ? process->io_thread() : nullptr, request);
    // A script that does not load is skipped; the next ones still run.
    // One whose status is not ok is not run either (HTML's fetch a
    // classic script).
    if (loaded.error != ERR_NONE) {
      ConsoleMessage(LOGSEVERITY_ERROR,
                     "Failed to load resource: " + NetErrorText(loaded.error),
                     src, 0);
      continue;
    }
    if (loaded.status < 200 || loaded.status > 299) {
      ConsoleMessage(LOGSEVERITY_ERROR,
                     "Failed to load resource: the server responded with a "
                     "status of " +
                         std::to_string(loaded.status) + " (" +
                         loaded.status_text + ")",
                     src, 0);
      continue;
    }
    add({Utf16(DecodeToUtf8(loaded.body)), Utf16(src)}, 0, src, 0);
  }
  const int status = document.status;
  frame->set_load_pending(true);
  frame->renderer()->LoadPage(frame->renderer_frame_id(), Utf16(document.url),
                              std::move(scripts), [self, frame, status] {
                                PostUiTask([self, frame, status] {
                                  if (self->IsValid())
                                    self->LoadEnded(frame, status);
                                });
                              });
}

void BrowserImpl::LoadDocument(CefRefPtr<FrameImpl> frame,
                               const std::string& url) {
  if (RefusedAsTooLong(url))
    return;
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
    if (frame->IsMain())
      main_end_pending_ = false;  // An aborted load commits no page.
    LoadError(frame, ERR_ABORTED, url);
    return;
  }
  StartLoad(frame, ReadDocument(url, this, frame, frame->IsMain()),
            /*iframes_made=*/false, TT_EXPLICIT);
}

void BrowserImpl::LoadEnded(CefRefPtr<FrameImpl> frame, int http_status) {
  frame->set_load_pending(false);
  CefRefPtr<CefLoadHandler> handler =
      client_ ? client_->GetLoadHandler() : nullptr;
  if (!frame->IsMain()) {
    if (handler)
      handler->OnLoadEnd(this, frame.get(), http_status);
    if (subframe_loads_before_main_ > 0)
      --subframe_loads_before_main_;
  } else {
    main_loaded_ = true;
    main_status_ = http_status;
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
    handler->OnLoadEnd(this, GetMainFrame(), main_status_);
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
        handler->OnLoadError(self.get(), frame.get(), error,
                             NetErrorText(error), url);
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

// A page's console call, as CEF's DidAddMessageToConsole hands it on.
void BrowserImpl::OnConsoleMessage(RendererProcess* from,
                                   const channel::ConsoleMessage& report) {
  if (!FindFrame(from, report.frame_id))
    return;
  ConsoleMessage(static_cast<cef_log_severity_t>(report.level),
                 CefString(report.message).ToString(),
                 CefString(report.source).ToString(), report.line);
}

bool BrowserImpl::Receive(std::chrono::milliseconds wait) {
  bool waited = false;
  for (Renderer& renderer : renderers_) {
    waited |= renderer.process->listening();
    if (!renderer.process->Receive(wait) && !renderer.failure_logged) {
      renderer.failure_logged = true;
      LOG(ERROR) << "the render process of " << renderer.site
                 << " failed: " << renderer.process->Failure();
      RendererGone(renderer.process.get());
    }
  }
  return waited;
}

void BrowserImpl::AddChannelsTo(std::vector<pollfd>* waits) const {
  for (const Renderer& renderer : renderers_)
    renderer.process->AddChannelTo(waits);
}

void BrowserImpl::RendererGone(RendererProcess* process) {
  // After this round, so handlers may close the browser.
  CefRefPtr<BrowserImpl> self(this);
  PostUiTask([self, process] {
    if (!self->IsValid())
      return;
    bool had_main = false;
    std::vector<CefRefPtr<FrameImpl>> gone;
    for (const CefRefPtr<FrameImpl>& frame : self->frames()) {
      if (frame->renderer() != process)
        continue;
      // CEF keeps the main frame (CefBrowserInfo::RemoveFrame detaches the
      // others as Chromium deletes their render frames).
      if (frame->IsMain())
        had_main = true;
      else
        gone.push_back(frame);
    }
    for (const CefRefPtr<FrameImpl>& frame : gone) {
      self->by_renderer_id_.erase({process, frame->renderer_frame_id()});
      if (frame->load_pending() && self->subframe_loads_before_main_ > 0)
        --self->subframe_loads_before_main_;
      frame->set_load_pending(false);
      self->RemoveFrame(frame.get());
      // CefBrowserInfo::RemoveFrame notifies, as for any frame that goes.
      if (self->frame_handler_)
        self->frame_handler_->OnFrameDetached(self.get(), frame.get());
    }
    self->EndMainLoad();
    cef_termination_status_t status;
    if (!had_main || !self->client_ ||
        !TerminationStatusOf(process->exit_status(), &status)) {
      return;
    }
    if (CefRefPtr<CefRequestHandler> handler =
            self->client_->GetRequestHandler()) {
      handler->OnRenderProcessTerminated(self.get(), status);
    }
  });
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
