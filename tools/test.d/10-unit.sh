#!/usr/bin/env bash
# Copyright (c) 2026 The bramble authors. All rights reserved.
# Use of this source code is governed by a BSD-style license that can be
# found in the LICENSE file.

# Native build, and the GoogleTest suites that start no process: the
# stand-in's, the host kit's, the product's over the stand-in in this
# process, and the demo program's options.
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --preset release >/dev/null
cmake --build --preset release
ctest --preset release -L unit -j "$(nproc)"
