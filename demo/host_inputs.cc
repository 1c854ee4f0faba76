// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "demo/host_inputs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "demo/regular_file.h"
#include "demo/timer_watch.h"
#include "include/cef_parser.h"

namespace demo {

namespace {

std::string Absolute(const std::string& path) {
  // Given a null buffer, realpath allocates the result, which has to be copied and then freed
  // here. It fails for a path that doesn't exist, which gives an empty string.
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
  // Text that doesn't parse gives a null value; an array or a string parses but has another type.
  // Only the outer type is checked, so "{}" passes.
  return value && value->GetType() == VTYPE_DICTIONARY;
}

// Everything but unreserved characters and those in |kept|, so the text
// survives as a URL.
std::string PercentEncode(const std::string& text, const char* kept = "") {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Unsigned, because isalnum is undefined for negative values and c >> 4 has to stay within 0 to
  // 15 as an index.
  for (unsigned char c : text) {
    // strchr also finds the terminator of |kept|, so without the NUL test a NUL byte would be kept
    // unencoded.
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' ||
        (c != '\0' && std::strchr(kept, c))) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      // '#' is 0x23: the high half gives '2' and the low half '3', so "%23".
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

// The longest URL Chromium navigates to (url::kMaxURLChars in
// url/url_constants.h): NavigationController refuses longer ones silently.
constexpr size_t kMaxUrlChars = 2 * 1024 * 1024;

std::string Base64(const std::string& bytes) {
  static const char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Four characters for each started group of three bytes: 4 bytes give (4 + 2) / 3 * 4 = 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    // Packs three bytes into 24 bits and cuts them into four 6-bit digits: "Man" is 0x4D616E,
    // digits 19, 22, 5 and 46, so "TWFu".
    const uint32_t n = (static_cast<unsigned char>(bytes[i]) << 16) |
                       (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += {kDigits[n >> 18], kDigits[(n >> 12) & 63], kDigits[(n >> 6) & 63],
            kDigits[n & 63]};
  }
  // One byte left over fills two digits, the second padded with zero bits: "M" gives "TQ==". Two
  // bytes fill three: "Ma" gives "TWE=". Empty input matches neither branch.
  if (i + 1 == bytes.size()) {
    const uint32_t n = static_cast<unsigned char>(bytes[i]) << 16;
    out += {kDigits[n >> 18], kDigits[(n >> 12) & 63], '=', '='};
  } else if (i + 2 == bytes.size()) {
    const uint32_t n = (static_cast<unsigned char>(bytes[i]) << 16) |
                       (static_cast<unsigned char>(bytes[i + 1]) << 8);
    out += {kDigits[n >> 18], kDigits[(n >> 12) & 63], kDigits[(n >> 6) & 63],
            '='};
  }
  return out;
}

// |path| made absolute from the current directory, "." and ".." segments
// removed as a file: URL's are, symbolic links kept: a linked page's
// relative URLs resolve beside the link, as the URL names it.
std::string AbsoluteKeepingLinks(const std::string& path) {
  std::string full = path;
  if (path.empty() || path[0] != '/') {
    char here[4096];
    if (!getcwd(here, sizeof(here)))
      return std::string();
    full = std::string(here) + "/" + path;
  }
  std::vector<std::string> segments;
  size_t start = 0;
  // The <= lets a path ending in '/' yield one last empty segment, which is dropped; |start| then
  // passes the size and the loop ends. "/a/./b/../c" leaves "a" and "c", so "/a/c".
  while (start <= full.size()) {
    size_t slash = full.find('/', start);
    if (slash == std::string::npos)
      slash = full.size();
    const std::string segment = full.substr(start, slash - start);
    if (segment == "..") {
      // ".." at the root has nothing to remove and is ignored, so "/../a" is "/a".
      if (!segments.empty())
        segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(segment);
    }
    start = slash + 1;
  }
  std::string out;
  for (const std::string& segment : segments)
    out += "/" + segment;
  return out.empty() ? "/" : out;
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
    inputs->url =
        "file://" + PercentEncode(AbsoluteKeepingLinks(options.url), "/");
    return true;
  }
  // Each script inline: a data: page may not load file: scripts.
  std::string html = "<!DOCTYPE html>\n";
  for (const std::string& page : options.pages) {
    std::string code;
    if (!ReadRegularFile(page, &code)) {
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
  // Base64 keeps the URL at 4/3 of the page, where percent-encoding could
  // make it three times as long.
  inputs->url =
      "data:text/html;charset=utf-8;base64," + Base64(WithTimerWatch(html));
  if (inputs->url.size() > kMaxUrlChars) {
    *error = "--page: the page of these files is a data: URL of " +
             std::to_string(inputs->url.size()) +
             " characters, and Chromium loads none over " +
             std::to_string(kMaxUrlChars) +
             ": load them from an HTML file with --url";
    return false;
  }
  return true;
}

}  // namespace demo
