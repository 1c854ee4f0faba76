# Copyright (c) 2026 The bramble authors. All rights reserved.
# Use of this source code is governed by a BSD-style license that can be
# found in the LICENSE file.

# cmake --install: bramble_subprocess, the host kit's library and headers,
# and the package a host finds with find_package(bramble CONFIG), whose
# bramble::hostkit links the host's own libcef_dll_wrapper.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(BRAMBLE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/bramble)

# The printed route builds the one target bramble_subprocess and then
# installs: the kit it installs as well is built with it.
add_dependencies(bramble_subprocess bramble_hostkit)

install(TARGETS bramble_subprocess EXPORT bramble-targets
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
set_target_properties(bramble_hostkit PROPERTIES EXPORT_NAME hostkit)
set_target_properties(bramble_subprocess PROPERTIES EXPORT_NAME subprocess)
install(TARGETS bramble_hostkit EXPORT bramble-targets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY ${BRAMBLE_HOSTKIT_INCLUDE_DIR}/
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
# The kit's examples, at the paths the guide names them by, so that a host
# can start from them as they compile.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/hostkit/examples/
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/hostkit/examples
        FILES_MATCHING PATTERN "*.h")
install(EXPORT bramble-targets NAMESPACE bramble::
        DESTINATION ${BRAMBLE_PACKAGE_DIR})

# The CEF release built against, which the package compares with the host's.
file(STRINGS "${CEF_INCLUDE_PATH}/include/cef_version.h" cef_version_line
     REGEX "^#define CEF_VERSION \"")
string(REGEX REPLACE "^#define CEF_VERSION \"([^\"]*)\".*" "\\1"
       BRAMBLE_CEF_VERSION "${cef_version_line}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/bramble-config.cmake.in
               ${CMAKE_CURRENT_BINARY_DIR}/bramble-config.cmake @ONLY)
# find_package(bramble 1.0 CONFIG): any 1.x, built for the host's pointer
# size (a 64-bit host cannot link the 32-bit kit).
write_basic_package_version_file(
  ${CMAKE_CURRENT_BINARY_DIR}/bramble-config-version.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/bramble-config.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/bramble-config-version.cmake
              ${CMAKE_CURRENT_LIST_DIR}/bramble_copy_subprocess.cmake
        DESTINATION ${BRAMBLE_PACKAGE_DIR})
