#include "demo/event_line.h"

#include "cefsim/test/value_text.h"
#include "hostkit/client_event.h"

namespace host {

using cefsim::DescribeEntries;
using cefsim::QuoteText;

std::string DescribeFrame(int64_t frame_id, CefRefPtr<CefFrame> frame) {
  std::string name = "unknown";
  if (frame)
    name = frame->IsMain() ? "main" : frame->GetName().ToString();
  const auto* remote = dynamic_cast<const RemoteFrame*>(frame.get());
  if (remote && !remote->in_renderer())
    name += ", in another process";
  return "frame " + std::to_string(frame_id) + " (" + name + ")";
}

std::string DescribeMessage(const ReceivedMessage& received) {
  const std::string via =
      " via " + DescribeFrame(received.frame_id, received.frame.get());
  const hostkit::DecodeResult decoded =
      hostkit::DecodeClientEvent(received.message);
  switch (decoded.status) {
    case hostkit::DecodeStatus::kDecoded: {
      const hostkit::EventArguments& arguments = decoded.event.arguments;
      const size_t count = arguments.GetSize();
      std::string line = std::string(hostkit::kClientEventMessageName) + " " +
                         QuoteText(decoded.event.name.ToString16()) + via +
                         ": " + std::to_string(count) +
                         (count == 1 ? " argument" : " arguments");
      if (count > 0)
        line += ": " + DescribeEntries(arguments.list(), arguments.first());
      return line;
    }
    case hostkit::DecodeStatus::kMalformed:
      return std::string(hostkit::kClientEventMessageName) + via +
             ", malformed: " + decoded.error;
    case hostkit::DecodeStatus::kNotClientEvent:
      break;
  }
  CefRefPtr<CefListValue> entries = received.message->GetArgumentList();
  return "message " + QuoteText(received.message->GetName().ToString16()) +
         via + ": [" + DescribeEntries(entries, 0) + "]";
}

std::string DescribeReport(const RendererReport& report,
                           CefRefPtr<CefFrame> frame) {
  const std::string where = DescribeFrame(report.frame_id, frame);
  if (report.kind == RendererReport::Kind::kRequestRefused)
    return "request refused: " + report.text;
  if (report.kind == RendererReport::Kind::kMessageDropped) {
    return "message " + QuoteText(CefString(report.text).ToString16()) +
           " from " + where + " dropped: " + report.detail;
  }
  std::string line = "uncaught exception in " + where + ": " + report.text;
  if (!report.detail.empty())
    line += " (" + report.detail + ":" + std::to_string(report.line) + ")";
  return line;
}

}  // namespace host
