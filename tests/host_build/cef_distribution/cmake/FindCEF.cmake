# Copyright (c) 2026 The bramble authors. All rights reserved.
# Use of this source code is governed by a BSD-style license that can be
# found in the LICENSE file.

# The stand-in's binary-distribution layout, for the host-build tests: the
# names CEF 108's FindCEF.cmake, cef_variables.cmake and cef_macros.cmake
# give a host (variables, macros, flags appended to lists), for Linux with
# Ninja or Makefiles only. CEF_ROOT from the CMake or the environment
# variable, as CEF's FindCEF takes it.
set(_CEF_ROOT "")
if(CEF_ROOT AND IS_DIRECTORY "${CEF_ROOT}")
  set(_CEF_ROOT "${CEF_ROOT}")
elseif(DEFINED ENV{CEF_ROOT} AND IS_DIRECTORY "$ENV{CEF_ROOT}")
  file(TO_CMAKE_PATH "$ENV{CEF_ROOT}" _CEF_ROOT)
endif()
if(_CEF_ROOT STREQUAL "")
  message(FATAL_ERROR "Must specify a CEF_ROOT value via CMake or environment variable.")
endif()
set(_CEF_ROOT_EXPLICIT 1)
list(APPEND CMAKE_MODULE_PATH "${_CEF_ROOT}/cmake")
include(cef_variables)
include(cef_macros)
