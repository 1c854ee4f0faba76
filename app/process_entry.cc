// Process entry: CEF starts this executable for every Chromium subprocess and
// runs the whole process inside CefExecuteProcess.
#include <cstdio>

#include "app/bramble_app.h"
#include "include/cef_app.h"

// "cef.log" is created or emptied at start and held open, unwritten, until
// the process ends.
FILE* g_logFile = nullptr;

namespace {

void OpenLogFile() {
  if (!g_logFile)
    g_logFile = std::fopen("cef.log", "wt");
}

// Hands the process to CEF and returns its exit code unchanged. No shut-down
// call follows: this is never the browser process.
int RunSubprocess(const CefMainArgs& main_args) {
  CefRefPtr<bramble_app> app(new bramble_app());
  const int exit_code = CefExecuteProcess(main_args, app, nullptr);
  app = nullptr;
  return exit_code;
}

}  // namespace

#if defined(_WIN32)
int APIENTRY wWinMain(HINSTANCE hInstance,
                      HINSTANCE hPrevInstance,
                      LPWSTR lpCmdLine,
                      int nCmdShow) {
  OpenLogFile();
  CefMainArgs main_args(hInstance);
  return RunSubprocess(main_args);
}
#else
int main(int argc, char* argv[]) {
  OpenLogFile();
  CefMainArgs main_args(argc, argv);
  return RunSubprocess(main_args);
}
#endif
