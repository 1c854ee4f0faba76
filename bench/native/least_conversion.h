// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// The least conversion of the benchmark payloads over CEF's API, as a
// handler of a native function: the reads the product's conversion makes,
// each value stored with the list's setters as soon as it is read, arrays
// compared with every array above them; nothing else (no bound, no other
// kinds, no depth limit beyond the payloads'). Where the product costs more
// than engine + floor, this shows how much of that any implementation pays
// for doing the reads and the building in one pass.
#ifndef BENCH_NATIVE_LEAST_CONVERSION_H_
#define BENCH_NATIVE_LEAST_CONVERSION_H_

#include "include/cef_frame.h"
#include "include/cef_v8.h"

namespace bench {

class LeastConversionHandler : public CefV8Handler {
 public:
  explicit LeastConversionHandler(CefRefPtr<CefFrame> frame) : frame_(frame) {}

  // Builds "TriggerClientEvent" from |arguments| and sends it through the
  // frame.
  bool Execute(const CefString& name,
               CefRefPtr<CefV8Value> object,
               const CefV8ValueList& arguments,
               CefRefPtr<CefV8Value>& retval,
               CefString& exception) override;

 private:
  CefRefPtr<CefFrame> frame_;

  IMPLEMENT_REFCOUNTING(LeastConversionHandler);
};

}  // namespace bench

#endif  // BENCH_NATIVE_LEAST_CONVERSION_H_
