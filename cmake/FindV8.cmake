# Copyright (c) 2026 The bramble authors. All rights reserved.
# Use of this source code is governed by a BSD-style license that can be
# found in the LICENSE file.

# V8 10.2 as Debian's libnode108 / libnode-dev ship it, unpacked by
# tools/deps/v8.sh into build/deps/libnode. Gives the imported target V8::V8;
# binaries linking it find libnode through their build rpath.
set(V8_ROOT "${PROJECT_SOURCE_DIR}/build/deps/libnode/usr"
    CACHE PATH "Root of the unpacked libnode108 and libnode-dev packages")

find_path(V8_INCLUDE_DIR v8.h
          PATHS "${V8_ROOT}/include/node" NO_DEFAULT_PATH)
find_library(V8_LIBRARY NAMES libnode.so.108 node
             PATHS "${V8_ROOT}/lib/${CMAKE_LIBRARY_ARCHITECTURE}"
                   "${V8_ROOT}/lib/x86_64-linux-gnu"
             NO_DEFAULT_PATH)

if(V8_INCLUDE_DIR AND EXISTS "${V8_INCLUDE_DIR}/v8-version.h")
  file(STRINGS "${V8_INCLUDE_DIR}/v8-version.h" _v8_version_lines
       REGEX "#define V8_(MAJOR|MINOR|BUILD)_(VERSION|NUMBER) ")
  foreach(_part MAJOR_VERSION MINOR_VERSION BUILD_NUMBER)
    string(REGEX REPLACE ".*#define V8_${_part} ([0-9]+).*" "\\1"
           _v8_${_part} "${_v8_version_lines}")
  endforeach()
  set(V8_VERSION "${_v8_MAJOR_VERSION}.${_v8_MINOR_VERSION}.${_v8_BUILD_NUMBER}")
endif()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(V8
  REQUIRED_VARS V8_LIBRARY V8_INCLUDE_DIR
  VERSION_VAR V8_VERSION
  REASON_FAILURE_MESSAGE "run tools/install-deps.sh, which unpacks it")

if(V8_FOUND AND NOT TARGET V8::V8)
  add_library(V8::V8 SHARED IMPORTED)
  # SYSTEM: V8's headers are not ours to keep warning-free.
  set_target_properties(V8::V8 PROPERTIES
    IMPORTED_LOCATION "${V8_LIBRARY}"
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${V8_INCLUDE_DIR}"
    INTERFACE_INCLUDE_DIRECTORIES "${V8_INCLUDE_DIR}")
  find_package(Threads REQUIRED)
  set_property(TARGET V8::V8 APPEND PROPERTY
               INTERFACE_LINK_LIBRARIES Threads::Threads)
endif()
mark_as_advanced(V8_INCLUDE_DIR V8_LIBRARY)
