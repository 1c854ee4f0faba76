#!/usr/bin/env bash
# Copyright (c) 2026 The bramble authors. All rights reserved.
# Use of this source code is governed by a BSD-style license that can be
# found in the LICENSE file.

# The GoogleTest suite that starts the real executable as its own process,
# as a render process under the stand-in's host side and as CEF's other
# subprocesses; built by 10-unit.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --build --preset release
ctest --preset release -L e2e -j "$(nproc)"
