# Copyright (c) 2026 The bramble authors. All rights reserved.
# Use of this source code is governed by a BSD-style license that can be
# found in the LICENSE file.

# Build against a real CEF 108 binary distribution, the way CEF's own sample
# applications do: on its own (CEF_ROOT, the CMake or the environment
# variable), or inside a host's tree that has loaded CEF already, whose CEF
# is then used as it is: no second wrapper, configuration printout or copy
# of CEF's files, and CEF's flag lists left as the host has them.
# 32-bit Windows first; Linux and macOS use the same calls.

# CEF's Windows CMake gives the compiler and linker MSVC's options (/GR- /MT
# /STACK ...) and needs mt.exe; no other Windows compiler gets past its
# wrapper library. Say so before it is loaded.
if(WIN32 AND NOT MSVC)
  message(FATAL_ERROR
    "CEF_ROOT on Windows needs Microsoft's compiler (MSVC); this configure "
    "uses ${CMAKE_CXX_COMPILER_ID} (${CMAKE_CXX_COMPILER}). Configure with "
    "the Visual Studio 2019 or 2022 generator for 32-bit Windows:\n"
    "  cmake -S . -B build/cef -G \"Visual Studio 17 2022\" -A Win32 "
    "-DCEF_ROOT=<cef_binary_108..._windows32>\n"
    "(\"Visual Studio 16 2019\" likewise). mingw-w64 builds this project "
    "only over the CEF stand-in, without CEF_ROOT.")
endif()

if(BRAMBLE_CEF_FROM_PARENT AND DEFINED CEF_LIBCEF_DLL_WRAPPER_PATH)
  # FindCEF's variables and macros are the host's.
elseif(BRAMBLE_CEF_FROM_PARENT AND "${CEF_ROOT}" STREQUAL "")
  message(FATAL_ERROR
    "The host's tree has the target libcef_dll_wrapper, but FindCEF's "
    "variables (CEF_LIBCEF_DLL_WRAPPER_PATH, CEF_INCLUDE_PATH, ...) are not "
    "visible here: call find_package(CEF) in a directory above this one, or "
    "set CEF_ROOT.")
else()
  # What FindCEF and its two modules need; say which is missing rather
  # than fall back to anything.
  foreach(needed cmake/FindCEF.cmake cmake/cef_variables.cmake
                 cmake/cef_macros.cmake include/cef_version.h
                 libcef_dll/CMakeLists.txt)
    if(NOT EXISTS "${CEF_ROOT}/${needed}")
      message(FATAL_ERROR
        "CEF_ROOT is \"${CEF_ROOT}\", which is no CEF binary distribution: "
        "there is no ${CEF_ROOT}/${needed}. CEF_ROOT (the CMake or the "
        "environment variable) names the folder of a "
        "cef_binary_108.* distribution, which holds cmake/, include/, "
        "libcef_dll/, Release/ and Resources/.")
    endif()
  endforeach()
  list(APPEND CMAKE_MODULE_PATH "${CEF_ROOT}/cmake")
  find_package(CEF REQUIRED)
endif()

if(NOT TARGET libcef_dll_wrapper AND NOT BRAMBLE_CEF_FROM_PARENT)
  add_subdirectory(${CEF_LIBCEF_DLL_WRAPPER_PATH} libcef_dll_wrapper)
endif()
if(NOT BRAMBLE_CEF_FROM_PARENT)
  PRINT_CEF_CONFIG()
endif()

# A host that loaded CEF may add the wrapper after this directory; by the
# end of the configure it must be there.
function(bramble_require_cef_wrapper)
  if(NOT TARGET libcef_dll_wrapper)
    message(FATAL_ERROR
      "bramble links CEF's libcef_dll_wrapper, and the tree has no such "
      "target: add_subdirectory(\${CEF_LIBCEF_DLL_WRAPPER_PATH} "
      "libcef_dll_wrapper) in the host's CMakeLists.txt.")
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR}
               CALL bramble_require_cef_wrapper)

# The project's own name for libcef: a host may have declared libcef_lib.
ADD_LOGICAL_TARGET("bramble_libcef" "${CEF_LIB_DEBUG}" "${CEF_LIB_RELEASE}")

# CEF clears CMake's default C++ flags (/EHsc /GR) only under Ninja; under
# the Visual Studio generators they would sit beside CEF's /GR- and turn
# exceptions on. Dropped here, in this directory's scope, so every generator
# compiles the project without exceptions or RTTI, and with CEF's runtime.
include(${CMAKE_CURRENT_LIST_DIR}/msvc_cef_flags.cmake)
if(MSVC)
  bramble_remove_msvc_exception_flags(CMAKE_CXX_FLAGS)
  bramble_msvc_runtime_for_cef("${CEF_RUNTIME_LIBRARY_FLAG}"
                               CMAKE_MSVC_RUNTIME_LIBRARY)
endif()

# For 32-bit Windows CEF links executables with a small initial stack and
# expects the entry to move its main thread onto a fiber with a larger one
# (CefRunWinMainWithPreferredStackSize). The entry does only its four steps,
# so the executable gets a main-thread stack big enough for a render process
# instead.
if(OS_WINDOWS)
  list(FILTER CEF_EXE_LINKER_FLAGS EXCLUDE REGEX "^/STACK:")
  list(APPEND CEF_EXE_LINKER_FLAGS "/STACK:0x800000")
endif()

add_library(bramble_cef INTERFACE)
target_include_directories(bramble_cef INTERFACE ${CEF_INCLUDE_PATH})
target_link_libraries(bramble_cef INTERFACE bramble_libcef libcef_dll_wrapper
                      ${CEF_STANDARD_LIBS})
set(BRAMBLE_CEF_TARGET bramble_cef)

# Where bramble_subprocess is written: beside the host's executable, whose
# folder CEF's samples name CEF_TARGET_OUT_DIR and fill with CEF's files;
# built on its own, CEF's own choice for this folder.
if(NOT DEFINED BRAMBLE_SUBPROCESS_OUTPUT_DIRECTORY)
  if(NOT BRAMBLE_CEF_FROM_PARENT OR NOT DEFINED CEF_TARGET_OUT_DIR)
    SET_CEF_TARGET_OUT_DIR()
  endif()
  set(BRAMBLE_SUBPROCESS_OUTPUT_DIRECTORY "${CEF_TARGET_OUT_DIR}")
endif()
if(BRAMBLE_CEF_FROM_PARENT)
  message(STATUS "bramble: CEF of the host's tree; bramble_subprocess in "
                 "${BRAMBLE_SUBPROCESS_OUTPUT_DIRECTORY} "
                 "(BRAMBLE_SUBPROCESS_OUTPUT_DIRECTORY)")
endif()

function(bramble_add_real_cef_executable)
  set(target bramble_subprocess)
  SET_LIBRARY_TARGET_PROPERTIES(bramble_core)
  add_dependencies(bramble_core libcef_dll_wrapper)
  # ADD_WINDOWS_MANIFEST writes into CEF_TARGET_OUT_DIR.
  set(CEF_TARGET_OUT_DIR "${BRAMBLE_SUBPROCESS_OUTPUT_DIRECTORY}")
  # The host's tree copies CEF's files beside its own executable already.
  set(copy_cef_files ON)
  if(BRAMBLE_CEF_FROM_PARENT)
    set(copy_cef_files OFF)
  endif()

  if(OS_WINDOWS)
    target_compile_definitions(bramble_core PRIVATE _CRT_SECURE_NO_WARNINGS)
    add_executable(${target} WIN32 app/process_entry.cc)
    target_compile_definitions(${target} PRIVATE _CRT_SECURE_NO_WARNINGS)
    SET_EXECUTABLE_TARGET_PROPERTIES(${target})
    target_link_libraries(${target} bramble_core ${CEF_STANDARD_LIBS})

    # ADD_WINDOWS_MANIFEST merges <target>.exe.manifest with
    # compatibility.manifest from one folder; the repository keeps a single
    # complete manifest, so the pair is laid out in the build tree.
    set(manifest_dir "${CMAKE_CURRENT_BINARY_DIR}/manifest")
    configure_file("${CMAKE_CURRENT_SOURCE_DIR}/app/bramble.manifest"
                   "${manifest_dir}/${target}.exe.manifest" COPYONLY)
    file(WRITE "${manifest_dir}/compatibility.manifest"
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\"/>\n")
    ADD_WINDOWS_MANIFEST("${manifest_dir}" "${target}" "exe")
  else()
    add_executable(${target} app/process_entry.cc)
    SET_EXECUTABLE_TARGET_PROPERTIES(${target})
    target_link_libraries(${target} bramble_core ${CEF_STANDARD_LIBS})
    if(OS_LINUX)
      # CEF's linker flags give the rpath ".", which the loader reads as the
      # working directory the browser process hands down. $ORIGIN, as CEF's
      # samples add it, finds the libcef.so copied beside the executable.
      set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN"
                            BUILD_WITH_INSTALL_RPATH TRUE)
    endif()
  endif()
  # CEF's binaries and resources beside the executable, as CEF's samples lay
  # them out on Windows and Linux.
  if(copy_cef_files AND (OS_WINDOWS OR OS_LINUX))
    COPY_FILES("${target}" "${CEF_BINARY_FILES}" "${CEF_BINARY_DIR}"
               "${CEF_TARGET_OUT_DIR}")
    COPY_FILES("${target}" "${CEF_RESOURCE_FILES}" "${CEF_RESOURCE_DIR}"
               "${CEF_TARGET_OUT_DIR}")
  endif()
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY "${BRAMBLE_SUBPROCESS_OUTPUT_DIRECTORY}")
endfunction()
