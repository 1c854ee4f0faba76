# cmake --install: bramble_subprocess, the host kit's library and headers,
# and the package a host finds with find_package(bramble CONFIG), whose
# bramble::hostkit links the host's own libcef_dll_wrapper.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(BRAMBLE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/bramble)

install(TARGETS bramble_subprocess EXPORT bramble-targets
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
set_target_properties(bramble_hostkit PROPERTIES EXPORT_NAME hostkit)
set_target_properties(bramble_subprocess PROPERTIES EXPORT_NAME subprocess)
install(TARGETS bramble_hostkit EXPORT bramble-targets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY ${BRAMBLE_HOSTKIT_INCLUDE_DIR}/
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT bramble-targets NAMESPACE bramble::
        DESTINATION ${BRAMBLE_PACKAGE_DIR})

# The CEF release built against, for the host to compare with its own.
file(STRINGS "${CEF_INCLUDE_PATH}/include/cef_version.h" cef_version_line
     REGEX "^#define CEF_VERSION \"")
string(REGEX REPLACE "^#define CEF_VERSION \"([^\"]*)\".*" "\\1"
       BRAMBLE_CEF_VERSION "${cef_version_line}")
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/bramble-config.cmake
  "# bramble::hostkit, the host kit (it links the host's libcef_dll_wrapper);\n"
  "# bramble::subprocess, the executable for\n"
  "# CefSettings.browser_subprocess_path. Built against CEF\n"
  "# ${BRAMBLE_CEF_VERSION}: the host's CEF is to be the same release.\n"
  "set(bramble_CEF_VERSION \"${BRAMBLE_CEF_VERSION}\")\n"
  "include(\"\${CMAKE_CURRENT_LIST_DIR}/bramble-targets.cmake\")\n"
  "# The host's wrapper target, looked up when the host's build is generated\n"
  "# (the host links libcef itself, as every CEF host does).\n"
  "set_property(TARGET bramble::hostkit APPEND PROPERTY\n"
  "             INTERFACE_LINK_LIBRARIES libcef_dll_wrapper)\n")
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/bramble-config.cmake
        DESTINATION ${BRAMBLE_PACKAGE_DIR})
