// What the pages of an in-process render process write to their console
// (the process's console sink, console_sink.h).
#ifndef CEFSIM_TEST_API_CONSOLE_MESSAGES_H_
#define CEFSIM_TEST_API_CONSOLE_MESSAGES_H_

#include "cefsim/renderer/console_sink.h"

#endif  // CEFSIM_TEST_API_CONSOLE_MESSAGES_H_
