// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// LOG's messages go to standard error, as a Chromium process with no log
// file writes them; a FATAL one ends the process as Chromium's does.
#include "include/base/cef_logging.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char* SeverityName(int severity) {
  switch (severity) {
    case cef::logging::LOG_INFO:
      return "INFO";
    case cef::logging::LOG_WARNING:
      return "WARNING";
    case cef::logging::LOG_ERROR:
      return "ERROR";
    case cef::logging::LOG_FATAL:
      return "FATAL";
  }
  return severity < 0 ? "VERBOSE" : "UNKNOWN";
}

// Chromium writes the file's base name.
const char* BaseName(const char* file) {
  const char* slash = std::strrchr(file, '/');
  const char* backslash = std::strrchr(file, '\\');
  const char* last = slash > backslash ? slash : backslash;
  return last ? last + 1 : file;
}

}  // namespace

extern "C" int cef_get_min_log_level(void) {
  return cef::logging::LOG_INFO;
}

extern "C" int cef_get_vlog_level(const char*, size_t) {
  return 0;
}

extern "C" void cef_log(const char* file,
                        int line,
                        int severity,
                        const char* message) {
  std::fprintf(stderr, "[%s:%s(%d)] %s\n", SeverityName(severity),
               BaseName(file), line, message);
  if (severity >= cef::logging::LOG_FATAL) {
    std::fflush(stderr);
    std::abort();
  }
}

namespace cef {
namespace logging {

LogMessage::LogMessage(const char* file, int line, LogSeverity severity)
    : severity_(severity), file_(file), line_(line) {}

LogMessage::~LogMessage() {
  cef_log(file_, line_, severity_, stream_.str().c_str());
}

}  // namespace logging
}  // namespace cef
