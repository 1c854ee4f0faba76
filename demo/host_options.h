// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The command line of the demo's host program (bramble_host).
#ifndef DEMO_HOST_OPTIONS_H_
#define DEMO_HOST_OPTIONS_H_

#include <string>
#include <vector>

namespace demo {

// A frame named on the command line: "main", or a sub-frame by its name
// as CEF gives it (its iframe's name attribute, else Blink's unique name).
struct FrameText {
  std::string frame;
  std::string text;
};

struct AnswerRule {
  std::string event;   // When a page raises this event...
  std::string method;  // ...the host delivers this one, with its arguments.
};

// A folder the host serves at https://HOST/ through its scheme handler.
struct ServedFolder {
  std::string host;  // Lowercased.
  std::string folder;
};

struct HostOptions {
  std::string executable;
  std::string working_directory;
  std::string url;                 // A URL, or a path to an HTML file.
  std::vector<std::string> pages;  // Script files of a page made for them.
  std::vector<ServedFolder> served;
  std::vector<FrameText> calls;  // JSON call texts, in delivery order.
  std::vector<AnswerRule> answers;
  int uncaught_exception_stack_size = 0;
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

}  // namespace demo

#endif  // DEMO_HOST_OPTIONS_H_
