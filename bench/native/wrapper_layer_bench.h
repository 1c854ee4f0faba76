// The wrapper layer's own cost, as benchmarks of the native run.
#ifndef BENCH_NATIVE_WRAPPER_LAYER_BENCH_H_
#define BENCH_NATIVE_WRAPPER_LAYER_BENCH_H_

namespace bench {

void RegisterWrapperLayer();

}  // namespace bench

#endif  // BENCH_NATIVE_WRAPPER_LAYER_BENCH_H_
