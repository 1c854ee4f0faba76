# Build against a real CEF 108 binary distribution (-DCEF_ROOT=<path>), the
# way CEF's own sample applications do. 32-bit Windows first; Linux and macOS
# use the same calls. This path needs the distribution and cannot run on a
# machine without one.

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

set(CMAKE_MODULE_PATH ${CMAKE_MODULE_PATH} "${CEF_ROOT}/cmake")
find_package(CEF REQUIRED)

add_subdirectory(${CEF_LIBCEF_DLL_WRAPPER_PATH} libcef_dll_wrapper)
ADD_LOGICAL_TARGET("libcef_lib" "${CEF_LIB_DEBUG}" "${CEF_LIB_RELEASE}")
PRINT_CEF_CONFIG()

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
target_include_directories(bramble_cef INTERFACE ${CEF_ROOT})
target_link_libraries(bramble_cef INTERFACE libcef_lib libcef_dll_wrapper
                      ${CEF_STANDARD_LIBS})
set(BRAMBLE_CEF_TARGET bramble_cef)

function(bramble_add_real_cef_executable)
  set(target bramble_subprocess)
  SET_LIBRARY_TARGET_PROPERTIES(bramble_core)
  add_dependencies(bramble_core libcef_dll_wrapper)
  SET_CEF_TARGET_OUT_DIR()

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

    COPY_FILES("${target}" "${CEF_BINARY_FILES}" "${CEF_BINARY_DIR}"
               "${CEF_TARGET_OUT_DIR}")
    COPY_FILES("${target}" "${CEF_RESOURCE_FILES}" "${CEF_RESOURCE_DIR}"
               "${CEF_TARGET_OUT_DIR}")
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
      COPY_FILES("${target}" "${CEF_BINARY_FILES}" "${CEF_BINARY_DIR}"
                 "${CEF_TARGET_OUT_DIR}")
      COPY_FILES("${target}" "${CEF_RESOURCE_FILES}" "${CEF_RESOURCE_DIR}"
                 "${CEF_TARGET_OUT_DIR}")
    endif()
  endif()
endfunction()
