#include "demo/host_inputs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <utility>

#include "include/cef_parser.h"

namespace host {

namespace {

bool ReadFile(const std::string& path, std::string* text) {
  struct stat info;
  // An ifstream opens a directory and reads nothing from it.
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
    return false;
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return false;
  std::ostringstream contents;
  contents << in.rdbuf();
  *text = contents.str();
  return !in.bad();
}

// uCef.callFunction reads "method" and "args" of the parsed text.
bool IsCallText(const std::string& text) {
  CefRefPtr<CefValue> value =
      CefParseJSON(text.data(), text.size(), JSON_PARSER_RFC);
  return value && value->GetType() == VTYPE_DICTIONARY;
}

}  // namespace

bool LoadHostInputs(const HostOptions& options,
                    std::vector<PageFile>* pages,
                    std::string* error) {
  struct stat info;
  // A directory passes access(X_OK) too.
  if (stat(options.executable.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
      access(options.executable.c_str(), X_OK) != 0) {
    *error = "--exe: " + options.executable + " is not an executable file";
    return false;
  }
  if (!options.working_directory.empty() &&
      (stat(options.working_directory.c_str(), &info) != 0 ||
       !S_ISDIR(info.st_mode))) {
    *error = "--cwd: " + options.working_directory + " is not a directory";
    return false;
  }
  for (const FrameText& call : options.calls) {
    if (!IsCallText(call.text)) {
      *error = "--call: " + call.text +
               " is not a JSON object such as {\"method\":\"greet\"," +
               "\"args\":[\"world\"]}";
      return false;
    }
  }
  pages->clear();
  for (const FrameText& page : options.pages) {
    PageFile file{page.frame, page.text, ""};
    if (!ReadFile(page.text, &file.code)) {
      *error = "--page: cannot read " + page.text;
      return false;
    }
    pages->push_back(std::move(file));
  }
  return true;
}

}  // namespace host
