// The platform-independent steps of the process entry.
#ifndef APP_SUBPROCESS_MAIN_H_
#define APP_SUBPROCESS_MAIN_H_

#include <cstdio>

#include "include/cef_app.h"

// "cef.log" in the current directory, created or emptied at start and held
// open, unwritten, until the process ends. Null until opened, or when the
// open failed.
extern FILE* g_logFile;

// Opens "cef.log" unless it is open already.
void OpenLogFile();

// Hands the process to CEF with a new application object and returns CEF's
// exit code unchanged. No shut-down call follows: this is never the browser
// process.
int RunSubprocess(const CefMainArgs& main_args);

#endif  // APP_SUBPROCESS_MAIN_H_
