// Where a browser's main frame runs (MainFrame), for set-ups of either side.
#ifndef CEFSIM_TEST_MAIN_FRAME_H_
#define CEFSIM_TEST_MAIN_FRAME_H_

#include "cefsim/src/common/main_frame.h"

#endif  // CEFSIM_TEST_MAIN_FRAME_H_
