/*
 * Builds the text of the demo's output lines for frames, URLs and messages. Names, URLs and event
 * text pass through hostkit's escaping or quoting on the way. DescribeMessage uses DescribeFrame
 * for the sender and picks its form by how the message decoded.
 */
#include "demo/event_line.h"

#include "hostkit/value_text.h"

namespace demo {

std::string DescribeFrame(CefRefPtr<CefFrame> frame) {
  if (!frame)
    return "no frame";
  // The name is the page's: escaped like its events' text.
  const std::string name =
      frame->IsMain() ? "main" : hostkit::EscapeText(frame->GetName().ToString16());
  return "frame " + std::to_string(frame->GetIdentifier()) + " (" + name + ")";
}

// Shortens only data: URLs of more than 40 bytes: one of 100 ASCII characters gives its first 40,
// then "... (100 characters)". The cut comes before the escaping, so it cannot split an escape
// sequence.
std::string ShortUrl(const std::string& url) {
  constexpr size_t kShown = 40;
  const std::u16string text = CefString(url).ToString16();
  if (url.compare(0, 5, "data:") != 0 || url.size() <= kShown)
    return hostkit::EscapeText(text);
  return hostkit::EscapeText(text.substr(0, kShown)) + "... (" +
         std::to_string(url.size()) + " characters)";
}

std::string DescribeMessage(CefRefPtr<CefFrame> frame,
                            CefRefPtr<CefProcessMessage> message,
                            const hostkit::DecodeResult& decoded) {
  const std::string via = " via " + DescribeFrame(frame);
  switch (decoded.status) {
    case hostkit::DecodeStatus::kDecoded: {
      const hostkit::EventArguments& arguments = decoded.event.arguments;
      const size_t count = arguments.GetSize();
      std::string line = std::string(trigger_client_event::kMessageName) + " " +
                         hostkit::QuoteText(decoded.event.name.ToString16()) +
                         via + ": " + std::to_string(count) +
                         (count == 1 ? " argument" : " arguments");
      // An event without arguments ends after its count, with no colon or empty list.
      if (count > 0)
        line += ": " +
                hostkit::DescribeEntries(arguments.list(), arguments.first());
      return line;
    }
    case hostkit::DecodeStatus::kMalformed:
      return std::string(trigger_client_event::kMessageName) + via +
             ", malformed: " + decoded.error;
    case hostkit::DecodeStatus::kNotClientEvent:
      break;
  }
  // Messages that are not client events show all entries, from index 0.
  CefRefPtr<CefListValue> entries = message->GetArgumentList();
  return "message " + hostkit::QuoteText(message->GetName().ToString16()) +
         via + ": [" + hostkit::DescribeEntries(entries, 0) + "]";
}

}  // namespace demo
