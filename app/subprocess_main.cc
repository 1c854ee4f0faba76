#include "app/subprocess_main.h"

#include "app/bramble_app.h"

FILE* g_logFile = nullptr;

void OpenLogFile() {
  if (!g_logFile)
    g_logFile = std::fopen("cef.log", "wt");
}

int RunSubprocess(const CefMainArgs& main_args) {
  CefRefPtr<bramble_app> app(new bramble_app());
  const int exit_code = CefExecuteProcess(main_args, app, nullptr);
  // CEF may have kept references of its own; this drops the entry's.
  app = nullptr;
  return exit_code;
}
