// Where a page's console messages go: Blink hands each console API call to
// the frame's console client (MainThreadDebugger::consoleAPIMessage), which
// CEF's browser process gives to CefDisplayHandler::OnConsoleMessage. The
// process has one sink; the channel's renderer sends what reaches it to the
// host, and tests read it through the test API's recorder.
#ifndef CEFSIM_RENDERER_CONSOLE_SINK_H_
#define CEFSIM_RENDERER_CONSOLE_SINK_H_

#include <functional>
#include <string>

#include "include/cef_frame.h"
#include "include/internal/cef_types.h"

namespace cefsim {

struct ConsoleMessage {
  cef_log_severity_t level = LOGSEVERITY_INFO;
  std::u16string message;
  std::u16string source;  // The calling script's URL.
  int line = 0;           // Its line, from 1; 0 when unknown.
};

using ConsoleMessageSink =
    std::function<void(CefRefPtr<CefFrame> frame, const ConsoleMessage&)>;

// Process-wide; an empty function removes the sink.
void SetConsoleMessageSink(ConsoleMessageSink sink);
// To the sink, when there is one.
void ReportConsoleMessage(CefRefPtr<CefFrame> frame,
                          const ConsoleMessage& message);

}  // namespace cefsim

#endif  // CEFSIM_RENDERER_CONSOLE_SINK_H_
