// Live stand-in objects, string conversions and C API wrappers, counted.
#ifndef CEFSIM_TEST_COUNTERS_H_
#define CEFSIM_TEST_COUNTERS_H_

#include "cefsim/src/common/counters.h"

#endif  // CEFSIM_TEST_COUNTERS_H_
