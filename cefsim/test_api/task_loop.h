// The render thread's task loop, which runs the pages' timers; a test may
// put it on a virtual clock (RenderProcess::tasks()).
#ifndef CEFSIM_TEST_API_TASK_LOOP_H_
#define CEFSIM_TEST_API_TASK_LOOP_H_

#include "cefsim/renderer/task_loop.h"

#endif  // CEFSIM_TEST_API_TASK_LOOP_H_
