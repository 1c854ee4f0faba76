# Copyright (c) 2026 The bramble authors. All rights reserved.
# Use of this source code is governed by a BSD-style license that can be
# found in the LICENSE file.

# See FindCEF.cmake.
set(OS_LINUX 1)
set(OS_POSIX 1)
if(CMAKE_GENERATOR STREQUAL "Ninja")
  set(GEN_NINJA 1)
elseif(CMAKE_GENERATOR STREQUAL "Unix Makefiles")
  set(GEN_MAKEFILES 1)
endif()
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release)
endif()

set(CEF_INCLUDE_PATH "${_CEF_ROOT}")
set(CEF_LIBCEF_DLL_WRAPPER_PATH "${_CEF_ROOT}/libcef_dll")
set(CEF_LIBTYPE SHARED)

# Appended, as CEF appends them: loading these twice doubles each list.
list(APPEND CEF_COMPILER_FLAGS -fno-strict-aliasing -fPIC -fvisibility=hidden
     -pthread -Wall -Werror -Wno-unused-parameter)
list(APPEND CEF_CXX_COMPILER_FLAGS -fno-exceptions -fno-rtti
     -fno-threadsafe-statics -fvisibility-inlines-hidden -std=c++17)
list(APPEND CEF_COMPILER_FLAGS_RELEASE -O2)
list(APPEND CEF_COMPILER_DEFINES __STDC_CONSTANT_MACROS __STDC_FORMAT_MACROS)
list(APPEND CEF_COMPILER_DEFINES_RELEASE NDEBUG)
list(APPEND CEF_EXE_LINKER_FLAGS -pthread -Wl,-rpath,.)

set(CEF_STANDARD_LIBS pthread)
set(CEF_RESOURCE_DIR "${_CEF_ROOT}/Resources")
set(CEF_BINARY_DIR "${_CEF_ROOT}/${CMAKE_BUILD_TYPE}")
set(CEF_BINARY_DIR_DEBUG "${_CEF_ROOT}/Debug")
set(CEF_BINARY_DIR_RELEASE "${_CEF_ROOT}/Release")
set(CEF_LIB_DEBUG "${CEF_BINARY_DIR_DEBUG}/libcef.so")
set(CEF_LIB_RELEASE "${CEF_BINARY_DIR_RELEASE}/libcef.so")
set(CEF_BINARY_FILES libcef.so)
set(CEF_RESOURCE_FILES resources.pak)
