// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The arrays of a payload in the order the conversion meets them, each as a
// wrapper of its own (every GetValue gives a new one), so that the cycle
// check's comparisons can be timed alone.
#ifndef BENCH_NATIVE_ARRAY_WALK_H_
#define BENCH_NATIVE_ARRAY_WALK_H_

#include <cstdint>
#include <vector>

#include "include/cef_v8.h"

namespace bench {

class ArrayWalk {
 public:
  // The arrays of the event arguments (all but the first, the event name).
  explicit ArrayWalk(const CefV8ValueList& arguments);

  // Compares each array with every array above it with IsSame, as the cycle
  // check does, and returns how many comparisons were made.
  int64_t CompareWithEnclosing() const;

  int64_t comparisons() const { return comparisons_; }
  // The arrays walked: as many as the product's message has lists, which
  // the bench run checks.
  int64_t arrays() const { return static_cast<int64_t>(visits_.size()); }

 private:
  struct Visit {
    CefRefPtr<CefV8Value> array;
    int depth;  // 0 for an argument.
  };

  void Walk(const CefRefPtr<CefV8Value>& array, int depth);

  std::vector<Visit> visits_;
  int64_t comparisons_ = 0;
};

}  // namespace bench

#endif  // BENCH_NATIVE_ARRAY_WALK_H_
