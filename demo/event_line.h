// One readable line for each thing that arrives from the renderer.
#ifndef DEMO_EVENT_LINE_H_
#define DEMO_EVENT_LINE_H_

#include <cstdint>
#include <string>

#include "cefsim/host/renderer_host.h"
#include "include/cef_frame.h"

namespace host {

// "frame 1 (main)", "frame 2 (subframe1)", "frame 9 (unknown)", and
// "frame 1 (main, in another process)" for a main frame that is remote in
// the renderer.
std::string DescribeFrame(int64_t frame_id, CefRefPtr<CefFrame> frame);

// A "TriggerClientEvent" as the host kit decodes it:
//   TriggerClientEvent "chat" via frame 1 (main): 2 arguments: string "hi",
//   bool true
// Other messages show their name and entries; malformed events why.
std::string DescribeMessage(const ReceivedMessage& received);

//   uncaught exception in frame 2 (subframe1): Uncaught TypeError: ...
//   (page.js:3)
//   message "chat" from frame 1 (main) dropped: a frame larger than ...
std::string DescribeReport(const RendererReport& report,
                           CefRefPtr<CefFrame> frame);

}  // namespace host

#endif  // DEMO_EVENT_LINE_H_
