// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

#include "cefsim/engine/wrapper_layer.h"

#include <atomic>
#include <cstddef>

#include "cefsim/common/counters.h"

namespace cefsim {
namespace internal {
namespace {

// cef_v8value_t (include/capi/cef_v8_capi.h): the base struct (its size and
// four reference-count functions) and 50 function pointers, one a method.
constexpr size_t kV8ValueFunctions = 4 + 50;

std::atomic<int> g_live_wrappers{0};

using Function = void (*)();

void Placeholder() {}

}  // namespace

// libcef's side: the C struct the application calls through, filled in by
// the wrapper's constructor, its count, and the object it stands for.
struct CrossingWrappers::CppToC {
  size_t size = sizeof(Function) * kV8ValueFunctions;
  Function functions[kV8ValueFunctions];
  std::atomic<int> references{1};
  void* object = nullptr;

  CppToC() {
    for (Function& function : functions)
      function = Placeholder;
  }
};

// The application's side: its own count and the struct it calls.
struct CrossingWrappers::CToCpp {
  void* vtable = nullptr;
  std::atomic<int> references{1};
  CppToC* c_struct = nullptr;
};

// Out of line, in a file of their own, so that the compiler cannot drop an
// allocation for a free it never sees.
CrossingWrappers::CrossingWrappers()
    : cpp_to_c_(new CppToC()), c_to_cpp_(new CToCpp()) {
  // Each Wrap takes a reference on what it wraps.
  cpp_to_c_->object = this;
  cpp_to_c_->references.fetch_add(1, std::memory_order_relaxed);
  c_to_cpp_->c_struct = cpp_to_c_;
  c_to_cpp_->references.fetch_add(1, std::memory_order_relaxed);
  g_live_wrappers.fetch_add(2, std::memory_order_relaxed);
}

CrossingWrappers::~CrossingWrappers() {
  c_to_cpp_->references.fetch_sub(2, std::memory_order_acq_rel);
  delete c_to_cpp_;
  cpp_to_c_->references.fetch_sub(2, std::memory_order_acq_rel);
  delete cpp_to_c_;
  g_live_wrappers.fetch_sub(2, std::memory_order_relaxed);
}

CefString CrossToApplication(const CefString& value) {
  CefString received;
  if (value.empty())
    return received;
  // CefV8ValueCppToC: the implementation's copy, detached to the caller.
  cef_string_userfree_t userfree = cef_string_userfree_utf16_alloc();
  cef_string_utf16_set(value.c_str(), value.length(), userfree, 1);
  // CefV8ValueCToCpp: the wrapper's string takes it over.
  received.AttachToUserFree(userfree);
  return received;
}

}  // namespace internal

int LiveWrapperCount() {
  return internal::g_live_wrappers.load();
}

}  // namespace cefsim
