# Copyright (c) 2026 The bramble authors. All rights reserved.
# Use of this source code is governed by a BSD-style license that can be
# found in the LICENSE file.

# See FindCEF.cmake.
macro(PRINT_CEF_CONFIG)
  message(STATUS "*** CEF CONFIGURATION SETTINGS ***")
  message(STATUS "Binary distribution root:     ${_CEF_ROOT}")
endmacro()

macro(SET_CEF_TARGET_OUT_DIR)
  set(CEF_TARGET_OUT_DIR "${CMAKE_CURRENT_BINARY_DIR}/${CMAKE_BUILD_TYPE}")
  set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CEF_TARGET_OUT_DIR})
  set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CEF_TARGET_OUT_DIR})
endmacro()

macro(COPY_FILES target file_list source_dir target_dir)
  foreach(FILENAME ${file_list})
    get_filename_component(target_name ${FILENAME} NAME)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy_if_different
              "${source_dir}/${FILENAME}" "${target_dir}/${target_name}"
      VERBATIM)
  endforeach()
endmacro()

macro(ADD_LOGICAL_TARGET target debug_lib release_lib)
  add_library(${target} ${CEF_LIBTYPE} IMPORTED)
  set_target_properties(${target} PROPERTIES
    IMPORTED_LOCATION "${release_lib}"
    IMPORTED_LOCATION_DEBUG "${debug_lib}"
    IMPORTED_LOCATION_RELEASE "${release_lib}")
endmacro()

macro(SET_COMMON_TARGET_PROPERTIES target)
  target_compile_options(${target} PRIVATE ${CEF_COMPILER_FLAGS}
                         ${CEF_CXX_COMPILER_FLAGS})
  target_compile_options(${target} PRIVATE
    $<$<CONFIG:Release>:${CEF_COMPILER_FLAGS_RELEASE}>)
  target_compile_definitions(${target} PRIVATE ${CEF_COMPILER_DEFINES})
  target_compile_definitions(${target} PRIVATE
    $<$<CONFIG:Release>:${CEF_COMPILER_DEFINES_RELEASE}>)
  target_include_directories(${target} PRIVATE ${CEF_INCLUDE_PATH})
endmacro()

macro(SET_LIBRARY_TARGET_PROPERTIES target)
  SET_COMMON_TARGET_PROPERTIES(${target})
endmacro()

macro(SET_EXECUTABLE_TARGET_PROPERTIES target)
  SET_COMMON_TARGET_PROPERTIES(${target})
  string(REPLACE ";" " " _flags_str "${CEF_EXE_LINKER_FLAGS}")
  set_property(TARGET ${target} PROPERTY LINK_FLAGS ${_flags_str})
endmacro()
