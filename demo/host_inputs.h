// What the host program's options name, read and checked before CEF starts,
// so that a missing file or a broken call text is a bad command line rather
// than a browser left waiting. Paths are read from the current directory.
#ifndef DEMO_HOST_INPUTS_H_
#define DEMO_HOST_INPUTS_H_

#include <string>
#include <vector>

#include "demo/host_options.h"

namespace demo {

struct HostInputs {
  std::string executable;            // Absolute.
  std::string working_directory;     // Absolute; empty: the current one.
  std::string url;                   // The page to load.
  std::vector<ServedFolder> served;  // Folders absolute.
};

// Checks --exe, --cwd and each --serve folder, parses every --call text,
// turns a --url path into a file: URL and --page files into a data: URL of
// one page. False, with |error| set to one line, for the first that fails.
bool LoadHostInputs(const HostOptions& options,
                    HostInputs* inputs,
                    std::string* error);

}  // namespace demo

#endif  // DEMO_HOST_INPUTS_H_
