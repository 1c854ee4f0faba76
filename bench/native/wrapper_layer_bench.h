// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The wrapper layer's own cost, as benchmarks of the native run.
#ifndef BENCH_NATIVE_WRAPPER_LAYER_BENCH_H_
#define BENCH_NATIVE_WRAPPER_LAYER_BENCH_H_

namespace bench {

void RegisterWrapperLayer();

}  // namespace bench

#endif  // BENCH_NATIVE_WRAPPER_LAYER_BENCH_H_
