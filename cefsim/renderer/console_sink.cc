#include "cefsim/renderer/console_sink.h"

namespace cefsim {
namespace {

ConsoleMessageSink& Sink() {
  static ConsoleMessageSink* sink = new ConsoleMessageSink();
  return *sink;
}

}  // namespace

void SetConsoleMessageSink(ConsoleMessageSink sink) {
  Sink() = std::move(sink);
}

void ReportConsoleMessage(CefRefPtr<CefFrame> frame,
                          const ConsoleMessage& message) {
  // A copy: the sink may replace itself.
  ConsoleMessageSink sink = Sink();
  if (sink)
    sink(frame, message);
}

}  // namespace cefsim
