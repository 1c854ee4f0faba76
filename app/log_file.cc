#include "app/log_file.h"

FILE* g_logFile = nullptr;

void OpenLogFile() {
  if (!g_logFile)
    g_logFile = std::fopen("cef.log", "wt");
}
