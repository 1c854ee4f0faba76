/*
 * Builds a browser's frame tree: the main frame, which may be remote, then its local sub-frames,
 * each with an identifier unique in the process.
 */
#include <atomic>
#include <string>

#include "cefsim/renderer/browser.h"

namespace cefsim {
namespace {

int64 NextFrameIdentifier() {
  static std::atomic<int64> next{1};
  return next.fetch_add(1);
}

}  // namespace

Browser::Browser(int identifier,
                 int subframe_count,
                 MainFrame main_frame,
                 const WebPreferences& web_preferences)
    : FrameTreeBrowser(identifier) {
  Frame* main = new Frame(this, NextFrameIdentifier(), CefString(), nullptr,
                          main_frame == MainFrame::kRemote, web_preferences);
  // Added before the sub-frames, since main_frame() takes the front of frames().
  AddFrame(main);
  // The one place that names sub-frames: the host learns the names from the
  // channel.
  for (int i = 1; i <= subframe_count; ++i) {
    // Plain ASCII, so widening each char by itself gives valid UTF-16.
    std::string name = "subframe" + std::to_string(i);
    AddFrame(new Frame(this, NextFrameIdentifier(),
                       CefString(std::u16string(name.begin(), name.end())),
                       main, false, web_preferences));
  }
}

Browser::~Browser() = default;

}  // namespace cefsim
