# Copyright (c) 2026 The bramble authors. All rights reserved.
# Use of this source code is governed by a BSD-style license that can be
# found in the LICENSE file.

# Cross-builds for 64-bit Windows with Debian's mingw-w64
# (x86_64-w64-mingw32): the same sources as the 32-bit build, for running
# under 64-bit Wine where 32-bit x86 Linux programs do not run.
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw.cmake)
