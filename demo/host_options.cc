// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "demo/host_options.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace demo {

// Turns the program's arguments into a filled HostOptions and holds the text that --help prints.
// ParseHostOptions takes the arguments in order, splits each into a name and a value, and picks a
// branch by the name. The branches pass values to ParseInt, SplitPair and IsHostName, which only
// answer true or false, so the wording of each error is chosen in the branch. Parsing ends at the
// first bad argument, with what earlier ones stored left in the options. Nothing here touches the
// disk: paths and call texts are stored as given, for LoadHostInputs to check afterwards.
const char kHostUsage[] = R"(
A CEF host application in cefsimple's shape: it names the subprocess
executable as CEF's browser_subprocess_path, loads a page in a browser,
delivers events to its frames through uCef.callFunction, and prints every
TriggerClientEvent that the pages send, with its typed arguments and the
frame it came through, and what reaches the pages' console.

Options:
  --url=URL             the page to load: a file:, data: or https: URL, or
                        the path of an HTML file. Its <script> elements run
                        in order, its <iframe src> elements become
                        sub-frames; one of another site (an https page of
                        another registrable domain; every file: page is one
                        site) runs in a render process of its own
  --serve=HOST:DIR      serve the folder DIR at https://HOST/ (HOST a name
                        such as my-app.test; a path ending in / is its
                        index.html), as a CEF host serves its pages through
                        a scheme handler factory; repeatable
  --page=[main:]FILE    instead of --url: a page made of the script FILE,
                        inline; repeat for more scripts, which run in order
  --call=FRAME:JSON     once the page has loaded, run uCef.callFunction(JSON)
                        in FRAME ("main", or a sub-frame's name: its name
                        attribute, else the unique name CEF gives it,
                        <!--framePath //<!--frame0-->--> for the first
                        iframe), JSON being
                        a call text such as {"method":"greet","args":["x"]};
                        repeatable, delivered in order
  --answer=EVENT:METHOD when a page raises EVENT, deliver METHOD with the
                        same arguments to the frame it came through (the main
                        frame, or a cross-site sub-frame itself); repeatable
  --exe=PATH            the subprocess executable (default: the one built
                        beside this program)
  --cwd=DIR             the current directory of this program and so of the
                        render processes, where they create cef.log (default:
                        this program's; tools/demo.sh given options sets it
                        to build/demo/renderer, or build/PRESET/renderer
                        with BRAMBLE_DEMO_PRESET=PRESET, and its own sample
                        run to a temporary folder that it removes after)
  --uncaught-exception-stack-size=N
                        CefSettings.uncaught_exception_stack_size, 0 to 1000
  --renderer-arg=ARG    one more switch for each render process, --NAME or
                        --NAME=VALUE, added in OnBeforeChildProcessLaunch
  --timeout=SECONDS     how long the browser may take to open and its pages
                        to settle (default 20)
  --help                this text

Once the main frame has loaded, the host injects the request layer
(script/requests.js, the global uCefHost) into it, then delivers the calls,
then waits for the pages to settle: until every frame has answered twice,
a quiet period apart, with no event between and no setTimeout pending. The
pages it serves (--serve) or makes (--page) get a small timer watch ahead
of their scripts; of another page it says how many timers it could not
watch. An HTTP status of 400 or more ends the run with exit 1 for the main
frame's page; for a sub-frame's, calls to that frame are not delivered.

Requests its handlers answer, for uCefHost.request(NAME, ARGS):
  add                   answers the sum of its numeric arguments
  format-disk           refuses with the host's code E_FORBIDDEN
  slow                  never answers: kept until the page cancels it or
                        its timeout ends it
Any other name is refused with no-handler, and the host prints a line
request layer: no handler: "NAME" via FRAME: ...

Paths are read from the directory this program was started in. Exit code: 0
when the page loaded and every call was delivered, 1 when not, 2 for a bad
command line (an unknown option, a malformed value, a file that cannot be
read or a call text that is not a JSON object), found before anything starts.
)";

namespace {

// Accepts a decimal number only if it makes up the rest of the text and lies in [low, high];
// |value| keeps its old content on failure, so a default survives.
bool ParseInt(const std::string& text, int low, int high, int* value) {
  // On an empty text strtol returns 0 with |end| at the terminator, which would pass below as a
  // valid 0.
  if (text.empty())
    return false;
  char* end = nullptr;
  // strtol sets errno on overflow but never clears it, so an error left by an earlier call would
  // look like one here.
  errno = 0;
  const long parsed = std::strtol(text.c_str(), &end, 10);
  // For "20s" |end| stops at the 's' and the text is refused. The range is tested while the number
  // is still a long, so the cast to int cannot change it.
  if (errno != 0 || *end != '\0' || parsed < low || parsed > high)
    return false;
  *value = static_cast<int>(parsed);
  return true;
}

// A host name as a URL would hold it: letters, digits, '-' and '.', not
// starting or ending with a dot.
bool IsHostName(const std::string& host) {
  // The empty test comes first because front() and back() are undefined on an empty string.
  if (host.empty() || host.front() == '.' || host.back() == '.')
    return false;
  for (char c : host) {
    // The cast matters: isalnum is undefined for a negative char, which a byte above 127 can be.
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.')
      return false;
  }
  return true;
}

// "A:B" at its first colon; false when either side is empty.
bool SplitPair(const std::string& value,
               std::string* first,
               std::string* second) {
  const size_t colon = value.find(':');
  // Both outputs are written only after this test, so a failed split leaves them as they were.
  // Later colons stay in the second part: "a:b:c" gives "a" and "b:c".
  if (colon == std::string::npos || colon == 0 || colon + 1 == value.size())
    return false;
  *first = value.substr(0, colon);
  *second = value.substr(colon + 1);
  return true;
}

}  // namespace

// Expects the arguments without the program's name. |options| may already hold defaults, which
// stay unless an option replaces them; a repeated single-valued option keeps its last value, while
// the list options append.
bool ParseHostOptions(const std::vector<std::string>& arguments,
                      HostOptions* options,
                      std::string* error) {
  for (const std::string& argument : arguments) {
    const size_t equals = argument.find('=');
    // Without an '=' |equals| is npos, and substr then yields the whole argument. Only the first
    // '=' splits, so --renderer-arg=--NAME=VALUE keeps --NAME=VALUE whole.
    const std::string name = argument.substr(0, equals);
    // Tells "--serve" from "--serve=": the first ends as an unknown option, the second reaches its
    // branch and gets that option's own message.
    const bool has_value = equals != std::string::npos;
    const std::string value = has_value ? argument.substr(equals + 1) : "";
    if (name == "--help" && !has_value) {
      // The loop goes on, so a bad argument after --help still fails; only the final page check is
      // waived.
      options->help = true;
    } else if (name == "--exe" && !value.empty()) {
      options->executable = value;
    } else if (name == "--cwd" && !value.empty()) {
      options->working_directory = value;
    } else if (name == "--url" && !value.empty()) {
      options->url = value;
    } else if (name == "--page" && !value.empty()) {
      const bool main = value.compare(0, 5, "main:") == 0;
      const std::string file = main ? value.substr(5) : value;
      // The value was not empty, but "main:" alone leaves nothing once its prefix is cut.
      if (file.empty()) {
        *error = "--page takes [main:]FILE";
        return false;
      }
      options->pages.push_back(file);
    } else if (name == "--serve" && has_value) {
      ServedFolder served;
      const size_t scheme = value.find("://");
      if (scheme != std::string::npos && value.find_first_of("./") > scheme) {
        // The scheme is always https: the host name alone is wanted.
        *error = "--serve takes HOST:DIR with no scheme, such as --serve=" +
                 value.substr(scheme + 3) + " to serve DIR at https://HOST/";
        return false;
      }
      if (!SplitPair(value, &served.host, &served.folder) ||
          !IsHostName(served.host)) {
        *error = "--serve takes HOST:DIR, HOST a name such as my-app.test";
        return false;
      }
      // Host names ignore case, so My-App.test is stored as my-app.test, the one form later code
      // has to compare.
      std::transform(served.host.begin(), served.host.end(),
                     served.host.begin(),
                     [](unsigned char c) { return std::tolower(c); });
      options->served.push_back(served);
    } else if (name == "--call" && has_value) {
      FrameText call;
      // A successful split does not prove a frame was given: {"method":"greet"} splits into
      // {"method" and "greet"}, which the next check catches by its brace and quotes.
      if (!SplitPair(value, &call.frame, &call.text)) {
        *error = "--call takes FRAME:JSON, FRAME being main or a frame's name";
        return false;
      }
      // A call text split at a colon inside it: the frame was left out.
      if (call.frame.find_first_of("{[\"") != std::string::npos) {
        *error = "--call takes FRAME:JSON, and " + value +
                 " has no FRAME: for the main frame, --call=main:" + value;
        return false;
      }
      options->calls.push_back(call);
    } else if (name == "--answer" && has_value) {
      AnswerRule rule;
      if (!SplitPair(value, &rule.event, &rule.method)) {
        *error = "--answer takes EVENT:METHOD";
        return false;
      }
      options->answers.push_back(rule);
    } else if (name == "--uncaught-exception-stack-size" && has_value) {
      if (!ParseInt(value, 0, 1000, &options->uncaught_exception_stack_size)) {
        *error = name + " takes a number of stack frames from 0 to 1000";
        return false;
      }
    } else if (name == "--renderer-arg" && has_value) {
      // The switch's name is what follows its dashes, up to any '='.
      const size_t start = value.find_first_not_of('-');
      // "--" has nothing after its dashes and gives npos; "--=x" has an '=' where the name should
      // start. The npos test must come first, as it guards the index.
      if (start == std::string::npos || value[start] == '=') {
        *error = "--renderer-arg takes a switch, --NAME or --NAME=VALUE";
        return false;
      }
      // Stored with its leading dashes; |start| served the check only.
      options->renderer_arguments.push_back(value);
    } else if (name == "--timeout" && has_value) {
      // Unlike the stack size, 0 is refused here.
      if (!ParseInt(value, 1, 3600, &options->timeout_seconds)) {
        *error = "--timeout takes a number of seconds from 1 to 3600";
        return false;
      }
    } else {
      *error = "unknown option " + argument;
      return false;
    }
  }
  // Equal answers mean both are empty or both are given, and exactly one must be. This waits for
  // the end of the loop because the two may come in any order.
  if (!options->help && options->url.empty() == options->pages.empty()) {
    *error = options->url.empty() ? "give the page: --url or --page"
                                  : "--url and --page name two pages";
    return false;
  }
  return true;
}

}  // namespace demo
