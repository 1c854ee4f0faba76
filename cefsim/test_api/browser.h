// The render process's browsers and frames (Browser, Frame, AsStandInFrame).
#ifndef CEFSIM_TEST_API_BROWSER_H_
#define CEFSIM_TEST_API_BROWSER_H_

#include "cefsim/renderer/browser.h"

#endif  // CEFSIM_TEST_API_BROWSER_H_
