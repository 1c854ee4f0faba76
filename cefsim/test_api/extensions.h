// The script extensions that CefRegisterExtension recorded.
#ifndef CEFSIM_TEST_API_EXTENSIONS_H_
#define CEFSIM_TEST_API_EXTENSIONS_H_

#include "cefsim/renderer/extension_registry.h"

#endif  // CEFSIM_TEST_API_EXTENSIONS_H_
