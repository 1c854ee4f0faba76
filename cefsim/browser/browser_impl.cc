// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "cefsim/browser/browser_impl.h"

#include <signal.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <utility>

#include "cefsim/browser/browser_process.h"
#include "cefsim/browser/html_document.h"
#include "cefsim/browser/page_url.h"
#include "cefsim/browser/resource_loader.h"
#include "cefsim/browser/text_decoding.h"
#include "cefsim/common/ascii_lower.h"
#include "cefsim/common/process_message_impl.h"
#include "cefsim/common/unique_name.h"
#include "cefsim/common/url_parse.h"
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

// How long making a browser waits for its main document from a client's
// handler. The frames come from that document, and hosts expect
// OnAfterCreated within CreateBrowser; a handler slower than this gets
// the browser without frames until it answers, so the UI thread waits no
// longer on a handler that never does.
constexpr auto kFirstDocumentWait = std::chrono::seconds(1);

// The document URL of Chromium's error pages (kUnreachableWebDataURL in
// content/public/common/url_constants.cc): of an origin of its own.
constexpr char kErrorPageUrl[] = "chrome-error://chromewebdata/";

// What CEF 108 gives the navigations of CreateBrowser and LoadURL
// (CefFrameHostImpl::kPageTransitionExplicit: Chromium's TYPED with
// FROM_ADDRESS_BAR), which a main frame's OnLoadStart passes on as it is.
constexpr cef_transition_type_t kExplicitLoad =
    static_cast<cef_transition_type_t>(TT_EXPLICIT | TT_DIRECT_LOAD_FLAG);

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
  // What it was decoded with, which its scripts and same-origin sub-frames
  // default to.
  TextEncoding encoding = TextEncoding::kWindows1252;
  HtmlDocument html;
};

namespace {

// |frame| is null for the main document of a browser being made, whose
// frames come from that document.
ResourceRequest DocumentRequest(const std::string& url,
                                CefRefPtr<CefBrowser> browser,
                                CefRefPtr<CefFrame> frame,
                                bool main_frame) {
  ResourceRequest request;
  request.url = url;
  request.type = main_frame ? RT_MAIN_FRAME : RT_SUB_FRAME;
  request.browser = browser;
  request.frame = frame;
  return request;
}

// The types Blink parses as markup and runs scripts in (an HTML or XML
// document; the stand-in reads each as HTML), with no type being what
// MIME sniffing makes of a page. Any other (text/plain, JSON, images)
// makes a document that runs no script (DocumentInit::ResolveDocumentType).
bool IsMarkupType(const std::string& mime_type) {
  return mime_type.empty() || mime_type == "text/html" ||
         mime_type == "application/xhtml+xml" || mime_type == "image/svg+xml" ||
         mime_type == "text/xml" || mime_type == "application/xml";
}

// Scheme, host and port, lowercased; empty (opaque, never the same) for
// data: and URLs without a host.
std::string OriginOf(const std::string& url) {
  size_t begin = 0;
  size_t end = 0;
  if (IsDataUrl(url) || !internal::FindAuthority(url, &begin, &end))
    return std::string();
  std::string authority = internal::AsciiLower(url.substr(begin, end - begin));
  const size_t at = authority.rfind('@');
  if (at != std::string::npos)
    authority.erase(0, at + 1);
  return internal::AsciiLower(internal::SchemeOf(url)) + "://" + authority;
}

// BuildTextResourceDecoder gives a document its parent's encoding only
// when they share an origin (CanReferToParentFrameEncoding).
const TextEncoding* InheritedEncoding(const std::string& parent_url,
                                      const TextEncoding& parent_encoding,
                                      const std::string& url) {
  const std::string origin = OriginOf(url);
  return !origin.empty() && origin == OriginOf(parent_url) ? &parent_encoding
                                                           : nullptr;
}

Document ReadDocument(const std::string& url,
                      const LoadedResource& loaded,
                      const TextEncoding* inherited = nullptr) {
  Document document;
  // A redirected document is the one at the end of its redirects.
  document.url = loaded.url.empty() ? url : loaded.url;
  document.error = loaded.error;
  document.status = loaded.status;
  if (loaded.error == ERR_NONE && IsMarkupType(loaded.mime_type)) {
    DecodedText text = DecodeDocument(loaded.body, loaded.charset, inherited);
    document.encoding = text.encoding;
    document.html = ReadHtmlText(std::move(text.text));
  }
  if (document.html.too_deep) {
    LOG(ERROR) << "the stand-in does not parse " << url
               << ": its elements nest too deeply to read in bounded time";
    document.error = ERR_INSUFFICIENT_RESOURCES;
  }
  return document;
}

IoThread* TheIoThread() {
  BrowserProcess* process = BrowserProcess::Get();
  return process ? process->io_thread() : nullptr;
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

struct BrowserImpl::PendingPage {
  CefRefPtr<FrameImpl> frame;
  uint64_t navigation = 0;
  std::string url;
  int status = 0;
  TextEncoding encoding = TextEncoding::kWindows1252;
  std::vector<ScriptElement> elements;
  size_t next = 0;  // The element to read next.
  std::vector<channel::PageScript> scripts;
  size_t payload = 0;
};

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
  if (committing_) {
    queued_.push_back({code.ToString16(), script_url.ToString16(), start_line});
    return;
  }
  renderer_->ExecuteJavaScript(renderer_frame_id_, code.ToString16(),
                               script_url.ToString16(), start_line);
}

void FrameImpl::BeginCommit() {
  // Scripts for a commit that this one replaces were for a document that
  // never ran.
  queued_.clear();
  committing_ = true;
  commit_navigation_ = navigation_;
}

void FrameImpl::AbandonCommit(uint64_t navigation) {
  if (!committing_ || commit_navigation_ != navigation)
    return;
  committing_ = false;
  queued_.clear();
}

void FrameImpl::EndCommit() {
  committing_ = false;
  std::vector<QueuedScript> queued;
  queued.swap(queued_);
  if (!IsValid())
    return;
  for (const QueuedScript& script : queued) {
    renderer_->ExecuteJavaScript(renderer_frame_id_, script.code,
                                 script.script_url, script.start_line);
  }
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
    owner_->LoadDocument(this, CanonicalUrl(url.ToString()));
}

BrowserImpl::BrowserImpl(int identifier, CefRefPtr<CefClient> client)
    : FrameTreeBrowser(identifier),
      client_(client),
      frame_handler_(client ? client->GetFrameHandler() : nullptr) {}

BrowserImpl::~BrowserImpl() = default;

CefRefPtr<BrowserImpl> BrowserImpl::Create(CefRefPtr<CefClient> client,
                                           const std::string& given_url) {
  // Chromium navigates to the URL as GURL writes it, and every frame, the
  // request and the handler see that one.
  const std::string url = CanonicalUrl(given_url);
  BrowserProcess* process = BrowserProcess::Get();
  if (!process)
    return nullptr;
  CefRefPtr<BrowserImpl> browser = new BrowserImpl(NextBrowserId(), client);
  if (RefusedAsTooLong(url))
    return browser->Build(Document{url}, /*load=*/false) ? browser : nullptr;
  // The browser's frames come from its main document, so it is waited for,
  // within a bound: a handler that has not answered by then goes on on the
  // IO thread while the UI thread does too, as in CEF.
  struct MainAnswer {
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    bool waited = true;  // False once Create has stopped waiting.
    LoadedResource loaded;
  };
  auto answer = std::make_shared<MainAnswer>();
  const uint64_t id = browser->next_load_++;
  std::shared_ptr<ResourceLoad> load = StartResourceLoad(
      process->io_thread(), DocumentRequest(url, browser.get(), nullptr, true),
      [answer, browser, url, id](LoadedResource got) {
        {
          std::lock_guard<std::mutex> lock(answer->mutex);
          if (answer->waited) {
            answer->done = true;
            answer->loaded = std::move(got);
            answer->answered.notify_one();
            return;
          }
        }
        auto document = std::make_shared<Document>(ReadDocument(url, got));
        PostUiTask([browser, document, id] {
          browser->loads_.erase(id);
          if (browser->IsValid())
            browser->Build(*document, /*load=*/true);
        });
      });
  {
    std::unique_lock<std::mutex> lock(answer->mutex);
    answer->answered.wait_for(lock, kFirstDocumentWait,
                              [&answer] { return answer->done; });
    answer->waited = false;
    if (answer->done) {
      lock.unlock();
      return browser->Build(ReadDocument(url, answer->loaded), /*load=*/true)
                 ? browser
                 : nullptr;
    }
  }
  // The client hears of the browser now, as CEF's OnAfterCreated comes
  // before any document; its frames come with the document.
  browser->loads_[id] = load;
  browser->listed_ = true;
  process->AddBrowser(browser);
  browser->announced_ = true;
  if (client) {
    if (CefRefPtr<CefLifeSpanHandler> handler = client->GetLifeSpanHandler())
      handler->OnAfterCreated(browser.get());
  }
  return browser;
}

void BrowserImpl::Fetch(const ResourceRequest& request,
                        std::function<void(LoadedResource)> then) {
  CefRefPtr<BrowserImpl> self(this);
  const uint64_t id = next_load_++;
  std::shared_ptr<ResourceLoad> load = StartResourceLoad(
      TheIoThread(), request, [self, id, then](LoadedResource got) {
        auto loaded = std::make_shared<LoadedResource>(std::move(got));
        PostUiTask([self, id, then, loaded] {
          self->loads_.erase(id);
          if (self->IsValid())
            then(std::move(*loaded));
        });
      });
  loads_[id] = load;
}

bool BrowserImpl::Build(const Document& main, bool load) {
  BrowserProcess* process = BrowserProcess::Get();
  CefRefPtr<BrowserImpl> browser(this);
  const std::string& url = main.url;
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
  // frame as a remote frame, as Chromium's site isolation makes them. Each
  // renderer has every sub-frame, those of other sites as remote frames
  // (Blink's RemoteFrame proxies), so that a window counts them all.
  // Blink's renderer of the main frame names the frames it makes, and the
  // browser process hands each name to the frame's own renderer.
  SubframeNames names;
  for (const Subframe& subframe : subframes)
    names.assigned.push_back(Utf16(subframe.element.name));
  names.unique = UniqueNamesOfMainFrameChildren(names.assigned);
  std::map<std::string, std::vector<channel::CreatedFrame>> created;
  std::map<std::string, RendererProcess*> by_site;
  for (const std::string& site : sites) {
    const bool is_main = site == main_site;
    names.remote.clear();
    for (const Subframe& subframe : subframes)
      names.remote.push_back(subframe.site != site);
    Renderer* renderer =
        browser->StartRenderer(site, static_cast<int>(subframes.size()),
                               is_main ? MainFrame::kLocal : MainFrame::kRemote,
                               names, &created[site]);
    if (!renderer) {
      // Unless CreateBrowserSync gave it out, the client never heard of
      // this browser: no OnBeforeClose either.
      browser->Close();
      return false;
    }
    by_site[site] = renderer->process.get();
  }

  // Every renderer reports the frames in the same order, main frame first.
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
  std::vector<CefRefPtr<FrameImpl>> subframe_objects;
  for (size_t i = 0; i < subframes.size(); ++i) {
    // CefFrameHostImpl::RefreshAttributes: the name, else the unique name,
    // as the frame's renderer gives them.
    const std::string& site = subframes[i].site;
    subframe_objects.push_back(add(
        site, i + 1, CefString(created[site][i + 1].name), main_frame.get()));
  }

  if (!listed_) {
    listed_ = true;
    process->AddBrowser(browser);
  }
  // CefBrowserInfo::MaybeCreateFrame names the main frame and makes it the
  // browser's (SetMainFrame) before OnAfterCreated; each frame attaches
  // when its renderer connects (CefFrameHostImpl::FrameAttached), the
  // sub-frames as the document makes them.
  if (frame_handler_) {
    frame_handler_->OnFrameCreated(this, main_frame.get());
    frame_handler_->OnMainFrameChanged(this, nullptr, main_frame.get());
  }
  if (!announced_ && client_) {
    if (CefRefPtr<CefLifeSpanHandler> handler = client_->GetLifeSpanHandler())
      handler->OnAfterCreated(browser.get());
  }
  announced_ = true;
  if (frame_handler_) {
    frame_handler_->OnFrameAttached(this, main_frame.get(), false);
    for (const CefRefPtr<FrameImpl>& frame : subframe_objects) {
      frame_handler_->OnFrameCreated(this, frame.get());
      frame_handler_->OnFrameAttached(this, frame.get(), false);
    }
  }
  for (const std::string& blocked : refused) {
    browser->ConsoleMessage(LOGSEVERITY_ERROR,
                            "Not allowed to load local resource: " + blocked,
                            url, 0);
  }
  if (!load)
    return true;
  main_end_pending_ = true;
  subframe_loads_before_main_ = static_cast<int>(subframes.size());
  main_frame->StartNavigation();
  StartLoad(main_frame, main, /*iframes_made=*/true, kExplicitLoad);
  for (size_t i = 0; i < subframes.size(); ++i) {
    CefRefPtr<FrameImpl> frame = subframe_objects[i];
    const uint64_t navigation = frame->StartNavigation();
    const std::string subframe_url = subframes[i].url;
    const std::string parent_url = url;
    const TextEncoding parent_encoding = main.encoding;
    Fetch(DocumentRequest(subframe_url, this, frame, false),
          [browser, frame, navigation, subframe_url, parent_url,
           parent_encoding](LoadedResource got) {
            if (frame->navigation() != navigation || !frame->IsValid())
              return;
            browser->StartLoad(
                frame,
                ReadDocument(subframe_url, got,
                             InheritedEncoding(parent_url, parent_encoding,
                                               subframe_url)),
                /*iframes_made=*/false, TT_AUTO_SUBFRAME);
          });
  }
  return true;
}

BrowserImpl::Renderer* BrowserImpl::StartRenderer(
    const std::string& site,
    int subframes,
    MainFrame main_frame,
    const SubframeNames& names,
    std::vector<channel::CreatedFrame>* frames) {
  std::unique_ptr<RendererProcess> process =
      BrowserProcess::Get()->LaunchRenderer(this);
  if (!process)
    return nullptr;
  channel::BrowserCreated reply;
  if (!process->CreateBrowser(subframes, main_frame, names.assigned,
                              names.unique, names.remote, &reply)) {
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
    frame->BeginCommit();
    frame->set_load_pending(true);
    frame->renderer()->LoadPage(frame->renderer_frame_id(),
                                Utf16(kErrorPageUrl), {}, [self, frame] {
                                  PostUiTask([self, frame] {
                                    if (self->IsValid())
                                      self->LoadEnded(frame, 0);
                                  });
                                });
    frame->EndCommit();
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
  auto page = std::make_shared<PendingPage>();
  page->frame = frame;
  page->navigation = frame->navigation();
  page->url = document.url;
  page->status = document.status;
  page->encoding = document.encoding;
  frame->set_encoding(document.encoding);
  page->elements = document.html.scripts;
  page->payload = channel::LoadPageBaseSize(Utf16(document.url));
  frame->BeginCommit();
  ContinuePage(page);
}

// The scripts travel in one channel message: those that do not fit are
// left out, each a resource Chromium could not load.
void BrowserImpl::AddScript(PendingPage* page,
                            channel::PageScript script,
                            size_t leading_lines,
                            size_t leading_columns,
                            const std::string& source) {
  const size_t size =
      channel::PageScriptSize(script) + 2 * (leading_lines + leading_columns);
  if (size > channel::kMaxPayloadSize - page->payload) {
    NetworkFailure(
        "Failed to load resource: " + NetErrorText(ERR_INSUFFICIENT_RESOURCES),
        source);
    return;
  }
  page->payload += size;
  // Line breaks and spaces before the text keep its lines and columns the
  // document's, as Blink compiles an inline script at its TextPosition
  // (ScriptSourceCode): an exception names the place a developer sees in
  // the file.
  script.code.insert(0, leading_columns, u' ');
  script.code.insert(0, leading_lines, u'\n');
  page->scripts.push_back(std::move(script));
}

void BrowserImpl::ContinuePage(std::shared_ptr<PendingPage> page) {
  CefRefPtr<FrameImpl> frame = page->frame;
  // A newer navigation of the frame, or its removal, drops this page.
  if (!frame->IsValid() || frame->navigation() != page->navigation) {
    frame->AbandonCommit(page->navigation);
    return;
  }
  CefRefPtr<BrowserImpl> self(this);
  while (page->next < page->elements.size()) {
    const ScriptElement& element = page->elements[page->next++];
    if (!element.has_src) {
      AddScript(page.get(), {Utf16(element.code), Utf16(page->url)},
                static_cast<size_t>(element.line - 1),
                static_cast<size_t>(element.column), page->url);
      continue;
    }
    const std::string src = ResolveUrl(page->url, element.src);
    if (src.empty() || !MayLoad(page->url, src)) {
      ConsoleMessage(LOGSEVERITY_ERROR,
                     "Not allowed to load local resource: " +
                         (src.empty() ? element.src : src),
                     page->url, element.line);
      continue;
    }
    ResourceRequest request;
    request.url = src;
    request.type = RT_SCRIPT;
    request.referrer = page->url;
    request.browser = this;
    request.frame = frame;
    // One script at a time, so they run in the document's order.
    Fetch(request, [self, page, src](LoadedResource loaded) {
      // A script without a BOM or charset of its own is read in its
      // document's encoding (ScriptResource, ScriptLoader's
      // ClassicPendingScript fetch with the document's encoding).
      // A script that does not load is skipped; the next ones still run.
      // One whose status is not ok is not run either (HTML's fetch a
      // classic script).
      if (loaded.error != ERR_NONE) {
        NetworkFailure("Failed to load resource: " + NetErrorText(loaded.error),
                       src);
      } else if (loaded.status < 200 || loaded.status > 299) {
        NetworkFailure(
            "Failed to load resource: the server responded with a "
            "status of " +
                std::to_string(loaded.status) + " (" + loaded.status_text + ")",
            src);
      } else {
        self->AddScript(
            page.get(),
            {Utf16(DecodeScript(loaded.body, loaded.charset, page->encoding)
                       .text),
             Utf16(src)},
            0, 0, src);
      }
      self->ContinuePage(page);
    });
    return;
  }
  const int status = page->status;
  frame->set_load_pending(true);
  frame->renderer()->LoadPage(frame->renderer_frame_id(), Utf16(page->url),
                              std::move(page->scripts), [self, frame, status] {
                                PostUiTask([self, frame, status] {
                                  if (self->IsValid())
                                    self->LoadEnded(frame, status);
                                });
                              });
  frame->EndCommit();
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
  const uint64_t navigation = frame->StartNavigation();
  if (!same_renderer && frame->IsMain()) {
    // The old document runs on until the new one's response arrives; then
    // it commits in a render process of the new site.
    CefRefPtr<BrowserImpl> self(this);
    Fetch(DocumentRequest(url, this, frame, true),
          [self, frame, navigation, url](LoadedResource loaded) {
            if (!frame->IsValid() || frame->navigation() != navigation)
              return;
            const Document document = ReadDocument(url, loaded);
            self->CommitInNewRenderer(frame, SiteOf(document.url), document);
          });
    return;
  }
  if (!same_renderer) {
    // Moving a sub-frame to another render process is not modelled.
    LOG(WARNING) << "the stand-in loads a sub-frame's new document in the "
                    "same render process only: "
                 << url << " is of another site";
    frame->set_url(url);
    if (frame->IsMain())
      main_end_pending_ = false;  // An aborted load commits no page.
    LoadError(frame, ERR_ABORTED, url);
    return;
  }
  // The old document runs on until the new one's response arrives, which
  // commits it.
  CefRefPtr<BrowserImpl> self(this);
  Fetch(DocumentRequest(url, this, frame, frame->IsMain()),
        [self, frame, navigation, url](LoadedResource loaded) {
          if (!frame->IsValid() || frame->navigation() != navigation)
            return;
          // A same-origin parent lends its encoding to a document that
          // names none.
          FrameImpl* parent = frame->parent_frame();
          const std::string final_url = loaded.url.empty() ? url : loaded.url;
          const Document document = ReadDocument(
              url, loaded,
              parent ? InheritedEncoding(parent->GetURL().ToString(),
                                         parent->encoding(), final_url)
                     : nullptr);
          // Redirected to another site, it commits in that site's process.
          if (frame->IsMain() && document.url != url &&
              !IsDataUrl(document.url) && SiteOf(document.url) != SiteOf(url)) {
            self->CommitInNewRenderer(frame, SiteOf(document.url), document);
            return;
          }
          // The new document commits, an error page too: the old one's
          // sub-frames go.
          if (frame->IsMain()) {
            self->DetachOldDocumentsSubframes();
            self->EndRenderersBut(frame->renderer());
          }
          // A sub-frame's commit makes a new history entry, which the
          // renderer reports as MANUAL_SUBFRAME (RenderFrameImpl's commit
          // params); a main frame keeps its navigation's transition.
          self->StartLoad(frame, document, /*iframes_made=*/false,
                          frame->IsMain() ? kExplicitLoad : TT_MANUAL_SUBFRAME);
        });
}

void BrowserImpl::CommitInNewRenderer(CefRefPtr<FrameImpl> old_main,
                                      const std::string& site,
                                      const Document& document) {
  std::vector<channel::CreatedFrame> created;
  Renderer* renderer =
      StartRenderer(site, 0, MainFrame::kLocal, SubframeNames(), &created);
  if (!renderer) {
    main_end_pending_ = false;
    LoadError(old_main, ERR_ABORTED, document.url);
    return;
  }
  RendererProcess* process = renderer->process.get();
  // A cross-process navigation gives the main frame a new object, with an
  // identifier of its own: CEF makes a CefFrameHostImpl for the new
  // RenderFrameHost (CefBrowserInfo::MaybeCreateFrame) and at commit
  // detaches the old one (SetMainFrame, DetachReason::NEW_MAIN_FRAME), so
  // what is sent to the old object reaches no document.
  CefRefPtr<FrameImpl> main = new FrameImpl(
      this, NextFrameId(), CefString(), nullptr, process, created.front().id);
  // The new frame is named and connects before the commit swaps it in.
  if (frame_handler_) {
    frame_handler_->OnFrameCreated(this, main.get());
    frame_handler_->OnFrameAttached(this, main.get(), false);
  }
  DetachOldDocumentsSubframes();
  by_renderer_id_.erase({old_main->renderer(), old_main->renderer_frame_id()});
  by_renderer_id_[{process, created.front().id}] = main;
  ReplaceMainFrame(main);
  if (frame_handler_) {
    frame_handler_->OnFrameDetached(this, old_main.get());
    frame_handler_->OnMainFrameChanged(this, old_main.get(), main.get());
  }
  // The old document's renderers have no frame left.
  EndRenderersBut(process);
  main->StartNavigation();
  StartLoad(main, document, /*iframes_made=*/false, kExplicitLoad);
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
                             NetErrorShortName(error), url);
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

// static
void BrowserImpl::NetworkFailure(const std::string& message,
                                 const std::string& url) {
  LOG(WARNING) << message << " (" << url << ")";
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

void BrowserImpl::Receive() {
  for (Renderer& renderer : renderers_) {
    if (!renderer.process->Receive(std::chrono::milliseconds(0)) &&
        !renderer.failure_logged) {
      renderer.failure_logged = true;
      LOG(ERROR) << "the render process of " << renderer.site
                 << " failed: " << renderer.process->Failure();
      RendererGone(renderer.process.get());
    }
  }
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
    for (const CefRefPtr<FrameImpl>& frame : gone)
      self->DetachSubframe(frame);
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

void BrowserImpl::DetachSubframe(CefRefPtr<FrameImpl> frame) {
  by_renderer_id_.erase({frame->renderer(), frame->renderer_frame_id()});
  if (frame->load_pending() && subframe_loads_before_main_ > 0)
    --subframe_loads_before_main_;
  frame->set_load_pending(false);
  RemoveFrame(frame.get());
  // CefBrowserInfo::RemoveFrame notifies, as for any frame that goes.
  if (frame_handler_)
    frame_handler_->OnFrameDetached(this, frame.get());
}

void BrowserImpl::DetachOldDocumentsSubframes() {
  const std::vector<CefRefPtr<FrameImpl>> frames = this->frames();
  for (size_t i = 1; i < frames.size(); ++i)
    DetachSubframe(frames[i]);
}

void BrowserImpl::EndRenderersBut(RendererProcess* kept) {
  BrowserProcess* process = BrowserProcess::Get();
  for (auto it = renderers_.begin(); it != renderers_.end();) {
    if (it->process.get() == kept) {
      ++it;
      continue;
    }
    it->process->CloseBrowser(it->renderer_browser_id);
    if (process)
      process->Retire(std::move(it->process));
    it = renderers_.erase(it);
  }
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
  EndRenderersBut(nullptr);
  by_renderer_id_.clear();
  // CEF cancels the requests of a browser that closes.
  std::map<uint64_t, std::shared_ptr<ResourceLoad>> loads;
  loads.swap(loads_);
  for (const auto& load : loads)
    load.second->Cancel();
  FrameTreeBrowser::Close();
  CefRefPtr<CefClient> client = announced_ ? client_ : nullptr;
  if (client) {
    if (CefRefPtr<CefLifeSpanHandler> handler = client->GetLifeSpanHandler())
      handler->OnBeforeClose(this);
  }
  // Then every frame is detached, the main frame last, and the browser
  // left without one, as CEF 108's CefBrowserInfo::RemoveAllFrames does
  // after OnBeforeClose (SetMainFrame(nullptr)).
  if (frame_handler_) {
    const std::vector<CefRefPtr<FrameImpl>> frames = this->frames();
    for (size_t i = 1; i < frames.size(); ++i) {
      frames[i]->Detach();
      frame_handler_->OnFrameDetached(this, frames[i].get());
    }
    if (!frames.empty()) {
      frames.front()->Detach();
      frame_handler_->OnFrameDetached(this, frames.front().get());
      frame_handler_->OnMainFrameChanged(this, frames.front().get(), nullptr);
    }
  }
  frame_handler_ = nullptr;
  // The client often holds the browser; letting go ends the cycle.
  client_ = nullptr;
  if (BrowserProcess* process = BrowserProcess::Get())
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
