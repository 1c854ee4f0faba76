# Copyright (c) 2026 The bramble authors. All rights reserved.
# Use of this source code is governed by a BSD-style license that can be
# found in the LICENSE file.

# Cross-builds for 32-bit Windows with Debian's mingw-w64 (i686-w64-mingw32).
#   cmake -S . -B build/win32 \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-i686.cmake -DBRAMBLE_TESTS=OFF
# (the test suites need GoogleTest and V8, which are native only).
set(CMAKE_SYSTEM_PROCESSOR x86)
set(MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw.cmake)
