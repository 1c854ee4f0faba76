#include "demo/host_options.h"

#include <cerrno>
#include <cstdlib>

#include "cefsim/channel/channel.h"

namespace host {

const char kHostUsage[] = R"(
Starts the subprocess executable as a CEF render process, loads page scripts
into a browser with a main frame and sub-frames, delivers events to the pages
through uCef.callFunction and prints every TriggerClientEvent that the pages
send, with its typed arguments and the frame it came through.

Options:
  --exe=PATH            the subprocess executable (default: the one built
                        beside this program)
  --cwd=DIR             the renderer's current directory, where it creates
                        cef.log (default: this program's; tools/demo.sh
                        gives it a folder of its own under build/)
  --subframes=N         sub-frames of the browser, 0 to 64 (default 1)
  --main-frame=WHERE    "local" (default) or "remote": with remote, the
                        renderer plays the process of a cross-site sub-frame,
                        which runs the sub-frames (at least one) but not the
                        main frame, whose page is in another process; pages
                        and calls then name sub-frames only
  --page=FRAME:FILE     run the script FILE when FRAME loads; repeat for more
                        scripts, which run in order. FRAME is "main" or the
                        number of a sub-frame (1 is the first); FILE is read
                        from the directory this program was started in
  --call=FRAME:JSON     after loading, run uCef.callFunction(JSON) in FRAME,
                        JSON being a call text such as
                        {"method":"greet","args":["world",21]}; repeatable,
                        delivered in order
  --answer=EVENT:METHOD when a page raises EVENT, deliver METHOD with the
                        same arguments to the frame it came through (the main
                        frame, or the sub-frame itself when the main frame is
                        remote); repeatable
  --uncaught-exception-stack-size=N
                        as CefSettings.uncaught_exception_stack_size: the
                        renderer calls OnUncaughtException with up to N stack
                        frames; 0 (the default) leaves it uncalled, as in CEF.
                        Uncaught exceptions are printed either way
  --renderer-arg=ARG    one more argument for the renderer's command line
  --timeout=SECONDS     limit for each wait on the renderer (default 20); a
                        renderer that overruns it is killed
  --help                this text

Exit code: 0 when the renderer ran and quit cleanly, 1 when it did not,
2 for a bad command line (an unknown option, a malformed value, a page file
that cannot be read or a call text that is not a JSON object), which is
found before the renderer starts.
)";

namespace {

bool ParseInt(const std::string& text, int low, int high, int* value) {
  if (text.empty())
    return false;
  char* end = nullptr;
  errno = 0;
  const long parsed = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || parsed < low || parsed > high)
    return false;
  *value = static_cast<int>(parsed);
  return true;
}

// "FRAME:rest", FRAME "main" or a sub-frame number.
bool ParseFrameText(const std::string& value, FrameText* result) {
  const size_t colon = value.find(':');
  if (colon == std::string::npos)
    return false;
  const std::string frame = value.substr(0, colon);
  result->text = value.substr(colon + 1);
  if (frame == "main") {
    result->frame = 0;
    return true;
  }
  return ParseInt(frame, 1, cefsim::channel::kMaxSubframes, &result->frame);
}

}  // namespace

bool ParseHostOptions(const std::vector<std::string>& arguments,
                      HostOptions* options,
                      std::string* error) {
  for (const std::string& argument : arguments) {
    const size_t equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    const bool has_value = equals != std::string::npos;
    const std::string value = has_value ? argument.substr(equals + 1) : "";
    if (name == "--help" && !has_value) {
      options->help = true;
    } else if (name == "--exe" && !value.empty()) {
      options->executable = value;
    } else if (name == "--cwd" && !value.empty()) {
      options->working_directory = value;
    } else if (name == "--subframes" && has_value) {
      if (!ParseInt(value, 0, cefsim::channel::kMaxSubframes,
                    &options->subframes)) {
        *error = "--subframes takes a number from 0 to " +
                 std::to_string(cefsim::channel::kMaxSubframes);
        return false;
      }
    } else if (name == "--main-frame" && has_value) {
      if (value == "local") {
        options->main_frame = cefsim::MainFrame::kLocal;
      } else if (value == "remote") {
        options->main_frame = cefsim::MainFrame::kRemote;
      } else {
        *error = "--main-frame takes local or remote";
        return false;
      }
    } else if ((name == "--page" || name == "--call") && has_value) {
      FrameText entry;
      if (!ParseFrameText(value, &entry) || entry.text.empty()) {
        *error = name + " takes FRAME:" + (name == "--page" ? "FILE" : "JSON") +
                 ", FRAME being main or a sub-frame number";
        return false;
      }
      (name == "--page" ? options->pages : options->calls).push_back(entry);
    } else if (name == "--answer" && has_value) {
      const size_t colon = value.find(':');
      if (colon == std::string::npos || colon == 0 ||
          colon + 1 == value.size()) {
        *error = "--answer takes EVENT:METHOD";
        return false;
      }
      options->answers.push_back(
          {value.substr(0, colon), value.substr(colon + 1)});
    } else if (name == "--uncaught-exception-stack-size" && has_value) {
      int frames = 0;
      if (!ParseInt(value, 0, 1000, &frames)) {
        *error = name + " takes a number of stack frames from 0 to 1000";
        return false;
      }
      // CEF passes the setting to its render processes as this switch.
      if (frames > 0) {
        options->renderer_arguments.push_back(
            "--uncaught-exception-stack-size=" + std::to_string(frames));
      }
    } else if (name == "--renderer-arg" && has_value) {
      options->renderer_arguments.push_back(value);
    } else if (name == "--timeout" && has_value) {
      if (!ParseInt(value, 1, 3600, &options->timeout_seconds)) {
        *error = "--timeout takes a number of seconds from 1 to 3600";
        return false;
      }
    } else {
      *error = "unknown option " + argument;
      return false;
    }
  }
  const bool main_remote = options->main_frame == cefsim::MainFrame::kRemote;
  if (main_remote && options->subframes == 0) {
    *error = "--main-frame=remote needs at least one sub-frame";
    return false;
  }
  for (const auto* list : {&options->pages, &options->calls}) {
    for (const FrameText& entry : *list) {
      if (entry.frame > options->subframes) {
        *error = "sub-frame " + std::to_string(entry.frame) +
                 " named, but there are " + std::to_string(options->subframes);
        return false;
      }
      if (entry.frame == 0 && main_remote) {
        *error =
            "the main frame is remote: its page runs in another process, so "
            "--page and --call name sub-frames only";
        return false;
      }
    }
  }
  return true;
}

}  // namespace host
