// Reads script values with the same CefV8Value calls the conversion makes,
// building nothing: the engine's share of the native path.
#ifndef BENCH_NATIVE_SCRIPT_READS_H_
#define BENCH_NATIVE_SCRIPT_READS_H_

#include <cstdint>

#include "include/cef_v8.h"

namespace bench {

// A sum over what was read, so that nothing is optimised away.
int64_t ReadAsConversionDoes(CefRefPtr<CefV8Value> value);

}  // namespace bench

#endif  // BENCH_NATIVE_SCRIPT_READS_H_
