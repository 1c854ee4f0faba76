// What the host program's options name, read and checked before the renderer
// starts, so that a missing file or a broken call text is a bad command line
// rather than a renderer left waiting.
#ifndef DEMO_HOST_INPUTS_H_
#define DEMO_HOST_INPUTS_H_

#include <string>
#include <vector>

#include "demo/host_options.h"

namespace host {

struct PageFile {
  int frame = 0;
  std::string path;
  std::string code;
};

// Reads every --page file, parses every --call text and checks --exe and
// --cwd. False, with |error| set to one line, for the first that fails.
bool LoadHostInputs(const HostOptions& options,
                    std::vector<PageFile>* pages,
                    std::string* error);

}  // namespace host

#endif  // DEMO_HOST_INPUTS_H_
