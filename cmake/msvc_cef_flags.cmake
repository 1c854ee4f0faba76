# Copyright (c) 2026 The bramble authors. All rights reserved.
# Use of this source code is governed by a BSD-style license that can be
# found in the LICENSE file.

# Microsoft compiler flags that CMake sets by default and CEF's own flags
# contradict. Plain string functions, so that a test can run them anywhere.

# Removes the switches that turn exception handling (/EHsc, /EHa) or RTTI
# (/GR) on from the flag string in <flags_var>: CEF builds without either
# (/GR- and _HAS_EXCEPTIONS=0), and cl takes the last of contradicting ones.
function(bramble_remove_msvc_exception_flags flags_var)
  set(flags " ${${flags_var}} ")
  string(REGEX REPLACE "[ \t]+" "  " flags "${flags}")
  string(REGEX REPLACE " [/-](EH[asc]+|GR) " " " flags "${flags}")
  string(REGEX REPLACE "[ \t]+" " " flags "${flags}")
  string(STRIP "${flags}" flags)
  set(${flags_var} "${flags}" PARENT_SCOPE)
endfunction()

# The MSVC_RUNTIME_LIBRARY value for CEF's CEF_RUNTIME_LIBRARY_FLAG (/MT by
# default, /MD for hosts that ask for it), so that CMake's own runtime switch
# does not contradict CEF's. Leaves <out_var> alone for any other flag.
function(bramble_msvc_runtime_for_cef cef_flag out_var)
  if(cef_flag STREQUAL "/MT")
    set(${out_var} "MultiThreaded$<$<CONFIG:Debug>:Debug>" PARENT_SCOPE)
  elseif(cef_flag STREQUAL "/MD")
    set(${out_var} "MultiThreaded$<$<CONFIG:Debug>:Debug>DLL" PARENT_SCOPE)
  endif()
endfunction()
