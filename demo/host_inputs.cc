#include "demo/host_inputs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "include/cef_parser.h"

namespace demo {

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

std::string Absolute(const std::string& path) {
  char* resolved = realpath(path.c_str(), nullptr);
  if (!resolved)
    return std::string();
  std::string result(resolved);
  std::free(resolved);
  return result;
}

// uCef.callFunction reads "method" and "args" of the parsed text.
bool IsCallText(const std::string& text) {
  CefRefPtr<CefValue> value =
      CefParseJSON(text.data(), text.size(), JSON_PARSER_RFC);
  return value && value->GetType() == VTYPE_DICTIONARY;
}

// Everything but unreserved characters and those in |kept|, so the text
// survives as a URL.
std::string PercentEncode(const std::string& text, const char* kept = "") {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' ||
        (c != '\0' && std::strchr(kept, c))) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

bool HasScheme(const std::string& url) {
  const size_t colon = url.find(':');
  const size_t slash = url.find('/');
  return colon != std::string::npos && colon > 1 &&
         (slash == std::string::npos || colon < slash);
}

}  // namespace

bool LoadHostInputs(const HostOptions& options,
                    HostInputs* inputs,
                    std::string* error) {
  struct stat info;
  // A directory passes access(X_OK) too.
  if (stat(options.executable.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
      access(options.executable.c_str(), X_OK) != 0) {
    *error = "--exe: " + options.executable + " is not an executable file";
    return false;
  }
  inputs->executable = Absolute(options.executable);
  inputs->working_directory.clear();
  if (!options.working_directory.empty()) {
    if (stat(options.working_directory.c_str(), &info) != 0 ||
        !S_ISDIR(info.st_mode)) {
      *error = "--cwd: " + options.working_directory + " is not a directory";
      return false;
    }
    inputs->working_directory = Absolute(options.working_directory);
  }
  inputs->served.clear();
  for (const ServedFolder& served : options.served) {
    if (stat(served.folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
      *error = "--serve: " + served.folder + " is not a directory";
      return false;
    }
    inputs->served.push_back({served.host, Absolute(served.folder)});
  }
  for (const FrameText& call : options.calls) {
    if (!IsCallText(call.text)) {
      *error = "--call: " + call.text +
               " is not a JSON object such as {\"method\":\"greet\"," +
               "\"args\":[\"world\"]}";
      return false;
    }
  }
  if (!options.url.empty()) {
    if (HasScheme(options.url)) {
      inputs->url = options.url;
      return true;
    }
    struct stat page;
    if (stat(options.url.c_str(), &page) != 0 || !S_ISREG(page.st_mode) ||
        access(options.url.c_str(), R_OK) != 0) {
      *error = "--url: cannot read " + options.url;
      return false;
    }
    // '#', '?' and '%' in a path would end or change it.
    inputs->url = "file://" + PercentEncode(Absolute(options.url), "/");
    return true;
  }
  // Each script inline: a data: page may not load file: scripts.
  std::string html = "<!DOCTYPE html>\n";
  for (const std::string& page : options.pages) {
    std::string code;
    if (!ReadFile(page, &code)) {
      *error = "--page: cannot read " + page;
      return false;
    }
    std::string lower = code;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (lower.find("</script") != std::string::npos) {
      *error = "--page: " + page + " holds </script, which would end it early";
      return false;
    }
    html += "<script>" + code + "</script>\n";
  }
  inputs->url = "data:text/html;charset=utf-8," + PercentEncode(html);
  return true;
}

}  // namespace demo
