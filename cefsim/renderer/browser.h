// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Stand-in browsers and frames of the render process. A browser has a main
// frame and sub-frames; the main frame may be remote (in another render
// process), as it is for a cross-site sub-frame's renderer. What frames send
// goes to the process's message sink (sent_messages.h).
#ifndef CEFSIM_RENDERER_BROWSER_H_
#define CEFSIM_RENDERER_BROWSER_H_

#include <utility>
#include <vector>

#include "cefsim/common/frame_tree.h"
#include "cefsim/common/ref_counted.h"
#include "cefsim/renderer/script_result.h"
#include "include/cef_browser.h"
#include "include/cef_frame.h"
#include "include/cef_v8.h"

namespace cefsim {

class Browser;
class RenderProcess;

// What the browser process tells a renderer about a browser's pages (Blink's
// WebPreferences): Chromium's browser process sets the field from its own
// command line (--allow-file-access-from-files), never from the renderer's.
struct WebPreferences {
  bool allow_file_access_from_file_urls = false;
};

// A remote frame stands for one that runs in another render process: CEF's
// renderer has no CefFrame for it, so the browser never gives it out, it is
// invalid, has no script context and sends nothing. It is kept for its
// identifier, which the browser process knows it by.
//
// As in Chromium, a frame's main-world context is made lazily, once its
// document is loaded: when a script runs in it or CEF is asked for it
// (GetV8Context). Until the frame's first context exists, CEF queues what
// ExecuteJavaScript is given and has the context made at once if the
// document is there (libcef/renderer/frame_impl.cc, ExecuteOnLocalFrame and
// MaybeInitializeScriptContext); the queue runs after OnContextCreated.
class Frame : public TreeFrame, public LiveObject {
 public:
  // CefFrame:
  // Records the URL; navigation is driven by RenderProcess::LoadFrame.
  void LoadURL(const CefString& url) override;
  // Runs |code| in the frame's main-world context, made now if need be; an
  // exception goes to the render-process handler's OnUncaughtException.
  // Whether it threw is kept in last_script_result(); as in CEF, the result
  // itself is never looked at (its text would run page code). Queued while
  // the frame never had a context. |start_line| is ignored, as CEF 108
  // ignores it: lines count from 1.
  void ExecuteJavaScript(const CefString& code,
                         const CefString& script_url,
                         int start_line) override;
  // The main-world context of the loaded document, made now if need be;
  // null for a frame that is not valid or has no document yet.
  CefRefPtr<CefV8Context> GetV8Context() override;
  // For tests only: the same (|start_line| ignored too), and the outcome
  // with String(result), which may run page code (a toString) that CEF's
  // call never runs.
  ScriptResult EvaluateScript(const CefString& code,
                              const CefString& script_url,
                              int start_line);
  // To the process's message sink; a frame that is not valid sends nothing.
  void SendProcessMessage(CefProcessId target_process,
                          CefRefPtr<CefProcessMessage> message) override;
  // As CEF's render_frame_util::GetName: the frame's assigned name (what
  // window.name gives) when it has one, else Blink's unique name of the
  // frame.
  CefString GetName() override;

  // The browsing context name (Blink's Frame::Tree().GetName()): the
  // iframe's name attribute when the frame was made, then what the page
  // sets as window.name; documents that the frame loads keep it.
  const CefString& assigned_name() const { return assigned_name_; }
  void set_assigned_name(const CefString& name) { assigned_name_ = name; }

  const std::vector<CefString>& requested_urls() const {
    return requested_urls_;
  }
  const ScriptResult& last_script_result() const { return last_script_result_; }
  bool is_remote() const { return !is_local(); }
  const WebPreferences& web_preferences() const { return web_preferences_; }
  // Scripts that wait for the frame's first context.
  size_t queued_script_count() const { return queued_scripts_.size(); }

 private:
  friend class Browser;
  friend class RenderProcess;

  // |unique_name| is Blink's, fixed for the frame's life; |assigned_name|
  // its name attribute.
  Frame(Browser* browser,
        int64 identifier,
        const CefString& unique_name,
        const CefString& assigned_name,
        Frame* parent,
        bool remote,
        const WebPreferences& web_preferences);
  ~Frame() override;

  struct QueuedScript {
    CefString code;
    CefString script_url;
  };

  ScriptResult RunScript(const CefString& code,
                         const CefString& script_url,
                         bool want_value);

  const WebPreferences web_preferences_;  // The browser's.
  CefString assigned_name_;
  RenderProcess* process_ = nullptr;      // Set while the process runs.
  bool has_document_ = false;
  bool context_created_ = false;  // Ever, as CEF's flag: never reset.
  std::vector<QueuedScript> queued_scripts_;
  // Isolated worlds' contexts of the current document, in creation order.
  std::vector<std::pair<int, CefRefPtr<CefV8Context>>> isolated_contexts_;
  std::vector<CefString> requested_urls_;
  ScriptResult last_script_result_;

  CEFSIM_IMPLEMENT_REFCOUNTING(Frame);
};

// Its sub-frames are named as the browser process sends their iframes'
// name attributes; a cross-site one is remote, a proxy in its parent's
// process, as Blink's RemoteFrame is.
class Browser : public FrameTreeBrowser<Frame>, public LiveObject {
 public:
  // The stand-in's main frame, also when it is remote (GetMainFrame then
  // gives null).
  CefRefPtr<Frame> main_frame() const { return frames().front(); }

 private:
  friend class RenderProcess;

  // |subframe_names| are the iframes' name attributes in document order,
  // one missing is "", and |unique_names| Blink's unique names of the
  // frames, made here from the names when there are none.
  // |remote_subframes| says which run in another process.
  Browser(int identifier,
          int subframe_count,
          MainFrame main_frame,
          const WebPreferences& web_preferences,
          const std::vector<CefString>& subframe_names,
          const std::vector<CefString>& unique_names,
          const std::vector<bool>& remote_subframes);
  ~Browser() override;

  CEFSIM_IMPLEMENT_REFCOUNTING(Browser);
};

// The stand-in frame behind |frame|, or null when it is not one.
Frame* AsStandInFrame(CefRefPtr<CefFrame> frame);

}  // namespace cefsim

#endif  // CEFSIM_RENDERER_BROWSER_H_
