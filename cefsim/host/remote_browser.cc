#include "cefsim/host/remote_browser.h"

#include <string>

#include "cefsim/host/renderer_host.h"

namespace host {

RemoteFrame::RemoteFrame(RendererHost* host,
                         RemoteBrowser* browser,
                         int64 identifier,
                         const CefString& name,
                         RemoteFrame* parent,
                         bool in_renderer)
    : host_(host),
      browser_(browser),
      identifier_(identifier),
      name_(name),
      parent_(parent),
      in_renderer_(in_renderer) {}

bool RemoteFrame::IsValid() {
  return host_ && browser_ && browser_->IsValid();
}

void RemoteFrame::LoadURL(const CefString& url) {
  if (!IsValid() || !in_renderer_)
    return;
  url_ = url;
  host_->Post(cefsim::channel::LoadPage{identifier_, url.ToString16(), {}});
}

void RemoteFrame::ExecuteJavaScript(const CefString& code,
                                    const CefString& script_url,
                                    int start_line) {
  if (!IsValid() || !in_renderer_)
    return;
  host_->Post(cefsim::channel::ExecuteJavaScript{
      identifier_, code.ToString16(), script_url.ToString16(), start_line});
}

bool RemoteFrame::IsMain() {
  return parent_ == nullptr;
}

bool RemoteFrame::IsFocused() {
  return IsMain();
}

CefString RemoteFrame::GetName() {
  return name_;
}

int64 RemoteFrame::GetIdentifier() {
  return identifier_;
}

CefRefPtr<CefFrame> RemoteFrame::GetParent() {
  return browser_ ? parent_ : nullptr;
}

CefString RemoteFrame::GetURL() {
  return url_;
}

CefRefPtr<CefBrowser> RemoteFrame::GetBrowser() {
  return browser_;
}

CefRefPtr<CefV8Context> RemoteFrame::GetV8Context() {
  return nullptr;
}

void RemoteFrame::SendProcessMessage(CefProcessId /*target_process*/,
                                     CefRefPtr<CefProcessMessage> /*message*/) {
}

RemoteBrowser::RemoteBrowser(RendererHost* host,
                             int identifier,
                             const std::vector<int64>& frame_ids,
                             cefsim::MainFrame main_frame)
    : FrameTreeBrowser(identifier) {
  RemoteFrame* main = nullptr;
  for (size_t i = 0; i < frame_ids.size(); ++i) {
    // Named as the renderer names them: the main frame has no name.
    std::u16string name;
    if (i > 0) {
      const std::string digits = std::to_string(i);
      name = u"subframe" + std::u16string(digits.begin(), digits.end());
    }
    const bool in_renderer = i > 0 || main_frame == cefsim::MainFrame::kLocal;
    CefRefPtr<RemoteFrame> frame = new RemoteFrame(
        host, this, frame_ids[i], CefString(name), main, in_renderer);
    if (i == 0)
      main = frame.get();
    frames_.push_back(frame);
  }
}

RemoteBrowser::~RemoteBrowser() {
  for (const auto& frame : frames_)
    frame->browser_ = nullptr;
}

CefRefPtr<RemoteFrame> RemoteBrowser::subframe(size_t index) const {
  return index >= 1 && index < frames_.size() ? frames_[index] : nullptr;
}

}  // namespace host
