// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// CEF's logging and checks: LOG(severity) << ..., CHECK, DCHECK and their
// relatives, the subset hosts and the product use. As in CEF, a message goes
// to cef_log when the stream is destroyed; a FATAL one ends the process.
// DCHECK is on unless NDEBUG is defined without DCHECK_ALWAYS_ON; when off,
// its condition is compiled but never evaluated.
#ifndef CEF_INCLUDE_BASE_CEF_LOGGING_H_
#define CEF_INCLUDE_BASE_CEF_LOGGING_H_

#include <cstddef>
#include <sstream>
#include <string>

#include "include/internal/cef_logging_internal.h"

namespace cef {
namespace logging {

inline int GetMinLogLevel() {
  return cef_get_min_log_level();
}

template <size_t N>
int GetVlogLevel(const char (&file)[N]) {
  return cef_get_vlog_level(file, N);
}

typedef int LogSeverity;
const LogSeverity LOG_VERBOSE = -1;
const LogSeverity LOG_INFO = 0;
const LogSeverity LOG_WARNING = 1;
const LogSeverity LOG_ERROR = 2;
const LogSeverity LOG_FATAL = 3;
const LogSeverity LOG_NUM_SEVERITIES = 4;
#ifdef NDEBUG
const LogSeverity LOG_DFATAL = LOG_ERROR;
#else
const LogSeverity LOG_DFATAL = LOG_FATAL;
#endif

#if defined(NDEBUG) && !defined(DCHECK_ALWAYS_ON)
#define DCHECK_IS_ON() 0
const LogSeverity LOG_DCHECK = LOG_INFO;
#else
#define DCHECK_IS_ON() 1
const LogSeverity LOG_DCHECK = LOG_FATAL;
#endif

class LogMessage {
 public:
  LogMessage(const char* file, int line, LogSeverity severity);
  LogMessage(const LogMessage&) = delete;
  LogMessage& operator=(const LogMessage&) = delete;
  ~LogMessage();

  std::ostream& stream() { return stream_; }

 private:
  LogSeverity severity_;
  std::ostringstream stream_;
  const char* file_;
  const int line_;
};

// Turns the stream expression into void, so that LAZY_STREAM's two branches
// have one type.
class LogMessageVoidify {
 public:
  LogMessageVoidify() {}
  void operator&(std::ostream&) {}
};

}  // namespace logging
}  // namespace cef

#define COMPACT_GOOGLE_LOG_INFO \
  ::cef::logging::LogMessage(__FILE__, __LINE__, ::cef::logging::LOG_INFO)
#define COMPACT_GOOGLE_LOG_WARNING \
  ::cef::logging::LogMessage(__FILE__, __LINE__, ::cef::logging::LOG_WARNING)
#define COMPACT_GOOGLE_LOG_ERROR \
  ::cef::logging::LogMessage(__FILE__, __LINE__, ::cef::logging::LOG_ERROR)
#define COMPACT_GOOGLE_LOG_FATAL \
  ::cef::logging::LogMessage(__FILE__, __LINE__, ::cef::logging::LOG_FATAL)
#define COMPACT_GOOGLE_LOG_DFATAL \
  ::cef::logging::LogMessage(__FILE__, __LINE__, ::cef::logging::LOG_DFATAL)
#define COMPACT_GOOGLE_LOG_DCHECK \
  ::cef::logging::LogMessage(__FILE__, __LINE__, ::cef::logging::LOG_DCHECK)

#if defined(_WIN32)
// windows.h defines ERROR as 0, which LOG(ERROR) then names.
#define ERROR 0
#define COMPACT_GOOGLE_LOG_0 COMPACT_GOOGLE_LOG_ERROR
namespace cef {
namespace logging {
const LogSeverity LOG_0 = LOG_ERROR;
}  // namespace logging
}  // namespace cef
#endif

#define LOG_IS_ON(severity) \
  ((::cef::logging::LOG_##severity) >= ::cef::logging::GetMinLogLevel())
#define VLOG_IS_ON(verboselevel) \
  ((verboselevel) <= ::cef::logging::GetVlogLevel(__FILE__))

// The stream, and what is streamed into it, is evaluated only when
// |condition| holds.
#define LAZY_STREAM(stream, condition) \
  !(condition) ? (void)0 : ::cef::logging::LogMessageVoidify() & (stream)

#define LOG_STREAM(severity) COMPACT_GOOGLE_LOG_##severity.stream()
#define LOG(severity) LAZY_STREAM(LOG_STREAM(severity), LOG_IS_ON(severity))
#define LOG_IF(severity, condition) \
  LAZY_STREAM(LOG_STREAM(severity), LOG_IS_ON(severity) && (condition))
#define VLOG(verbose_level)                                                    \
  LAZY_STREAM(::cef::logging::LogMessage(__FILE__, __LINE__, -(verbose_level)) \
                  .stream(),                                                   \
              VLOG_IS_ON(verbose_level))

#define EAT_STREAM_PARAMETERS \
  true ? (void)0 : ::cef::logging::LogMessageVoidify() & LOG_STREAM(FATAL)

#define CHECK(condition)                       \
  LAZY_STREAM(LOG_STREAM(FATAL), !(condition)) \
      << "Check failed: " #condition ". "

#if defined(NDEBUG)
#define DLOG_IS_ON(severity) false
#define DLOG_IF(severity, condition) EAT_STREAM_PARAMETERS
#else
#define DLOG_IS_ON(severity) LOG_IS_ON(severity)
#define DLOG_IF(severity, condition) LOG_IF(severity, condition)
#endif
#define DLOG(severity) LAZY_STREAM(LOG_STREAM(severity), DLOG_IS_ON(severity))

#define DCHECK(condition)                                         \
  LAZY_STREAM(LOG_STREAM(DCHECK), DCHECK_IS_ON() && !(condition)) \
      << "Check failed: " #condition ". "

#define NOTREACHED() DCHECK(false)

#endif  // CEF_INCLUDE_BASE_CEF_LOGGING_H_
