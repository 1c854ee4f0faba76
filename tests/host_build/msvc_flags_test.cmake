# Copyright (c) 2026 The bramble authors. All rights reserved.
# Use of this source code is governed by a BSD-style license that can be
# found in the LICENSE file.

# cmake -DMODULE=<cmake/msvc_cef_flags.cmake> -P msvc_flags_test.cmake
cmake_policy(VERSION 3.19)
include(${MODULE})
set(cases
  "/DWIN32 /D_WINDOWS /W3 /GR /EHsc|/DWIN32 /D_WINDOWS /W3"
  "/DWIN32 /D_WINDOWS /GR /EHsc|/DWIN32 /D_WINDOWS"
  "/EHa /Zc:__cplusplus -GR|/Zc:__cplusplus"
  "/GR- /EHs-c- /DGRID=1|/GR- /EHs-c- /DGRID=1"
  "|")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" pair "${case}")
  list(GET pair 0 given)
  list(GET pair 1 expected)
  set(flags "${given}")
  bramble_remove_msvc_exception_flags(flags)
  if(NOT flags STREQUAL expected)
    message(FATAL_ERROR "\"${given}\" became \"${flags}\", not \"${expected}\"")
  endif()
endforeach()
foreach(case "/MT|MultiThreaded$<$<CONFIG:Debug>:Debug>"
             "/MD|MultiThreaded$<$<CONFIG:Debug>:Debug>DLL")
  string(REPLACE "|" ";" pair "${case}")
  list(GET pair 0 given)
  list(GET pair 1 expected)
  set(runtime "")
  bramble_msvc_runtime_for_cef("${given}" runtime)
  if(NOT runtime STREQUAL expected)
    message(FATAL_ERROR "${given} gave the runtime \"${runtime}\"")
  endif()
endforeach()
message("the Microsoft flags lose /EH* and /GR, and the runtime follows CEF's")
