// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// Reads script values with the same CefV8Value calls the conversion makes,
// building nothing: the engine's share of the native path.
#ifndef BENCH_NATIVE_SCRIPT_READS_H_
#define BENCH_NATIVE_SCRIPT_READS_H_

#include <cstdint>

#include "include/cef_v8.h"

namespace bench {

// A native function that reads its arguments as client.TriggerEvent's
// handler does (the event name's string value, then every argument as the
// conversion reads it, within the same depth limit) and builds nothing.
// Every read but the cycle check's comparisons (array_walk.h measures
// those).
class ReadingHandler : public CefV8Handler {
 public:
  bool Execute(const CefString& name,
               CefRefPtr<CefV8Value> object,
               const CefV8ValueList& arguments,
               CefRefPtr<CefV8Value>& retval,
               CefString& exception) override;

  // A sum over what was read, so that nothing is optimised away.
  int64_t sum() const { return sum_; }
  // The script values the last call read, its arguments and their elements
  // at every depth: as many as the product's message has entries below the
  // event's count, which the bench run checks.
  int64_t values_read() const { return values_read_; }

 private:
  int64_t sum_ = 0;
  int64_t values_read_ = 0;

  IMPLEMENT_REFCOUNTING(ReadingHandler);
};

}  // namespace bench

#endif  // BENCH_NATIVE_SCRIPT_READS_H_
