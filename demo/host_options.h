// The command line of the host program (bramble_host).
#ifndef DEMO_HOST_OPTIONS_H_
#define DEMO_HOST_OPTIONS_H_

#include <string>
#include <vector>

#include "cefsim/test/main_frame.h"

namespace host {

// A frame of the one browser: 0 is the main frame, 1..N the sub-frames.
struct FrameText {
  int frame = 0;
  std::string text;
};

struct AnswerRule {
  std::string event;   // When the page raises this event...
  std::string method;  // ...the host delivers this one, with its arguments.
};

struct HostOptions {
  std::string executable;
  std::string working_directory;
  int subframes = 1;
  // kRemote: the renderer plays a cross-site sub-frame's process, without
  // the main frame's page.
  cefsim::MainFrame main_frame = cefsim::MainFrame::kLocal;
  std::vector<FrameText> pages;  // Script files, in load order per frame.
  std::vector<FrameText> calls;  // JSON call texts, in delivery order.
  std::vector<AnswerRule> answers;
  std::vector<std::string> renderer_arguments;
  int timeout_seconds = 20;
  bool help = false;
};

// The --help text after its first line, "Usage: PROGRAM [options]".
extern const char kHostUsage[];

// False, with |error| set, for an unknown option or a malformed value.
bool ParseHostOptions(const std::vector<std::string>& arguments,
                      HostOptions* options,
                      std::string* error);

}  // namespace host

#endif  // DEMO_HOST_OPTIONS_H_
