// Copyright (c) 2026 The bramble authors. All rights reserved.
// Use of this source code is governed by a BSD-style license that can be
// found in the LICENSE file.

// What CEF's C API adds at the CefV8Value boundary, paid here the way
// libcef_dll pays it, so that the stand-in's figures are CEF's.
//
// In CEF the application and libcef talk through C structs. Every
// ref-counted object libcef hands out is wrapped twice: libcef's side makes
// a CppToC wrapper (the C struct with its function pointers, filled in for
// each wrap, and a reference count; libcef_dll/cpptoc/cpptoc_ref_counted.h)
// and the application's side a CToCpp wrapper around that struct
// (libcef_dll/ctocpp/ctocpp_ref_counted.h): two allocations for every value
// the application receives, freed when it lets go. A string returned by
// value leaves libcef as a cef_string_userfree_t that the wrapper takes over
// and frees (CefStringBase::AttachToUserFree).
#ifndef CEFSIM_ENGINE_WRAPPER_LAYER_H_
#define CEFSIM_ENGINE_WRAPPER_LAYER_H_

#include "include/internal/cef_string.h"

namespace cefsim {
namespace internal {

// The two wrappers of one CefV8Value, made with it and freed with it.
class CrossingWrappers {
 public:
  CrossingWrappers();
  CrossingWrappers(const CrossingWrappers&) = delete;
  CrossingWrappers& operator=(const CrossingWrappers&) = delete;
  ~CrossingWrappers();

 private:
  struct CppToC;
  struct CToCpp;

  CppToC* cpp_to_c_;
  CToCpp* c_to_cpp_;
};

// |value| as the application receives it: copied on libcef's side into a
// userfree string, taken over by the wrapper's string. Empty costs nothing,
// as in CEF (an empty string is not detached).
CefString CrossToApplication(const CefString& value);

}  // namespace internal
}  // namespace cefsim

#endif  // CEFSIM_ENGINE_WRAPPER_LAYER_H_
