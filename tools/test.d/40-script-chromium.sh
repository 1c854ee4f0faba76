#!/usr/bin/env bash
# Copyright (c) 2026 The bramble authors. All rights reserved.
# Use of this source code is governed by a BSD-style license that can be
# found in the LICENSE file.

# The page event script in Debian's chromium, driven by playwright-core from
# the pinned npm packages.
set -euo pipefail
cd "$(dirname "$0")/../.."
command -v "${CHROMIUM:-chromium}" >/dev/null ||
  { echo "chromium not found: tools/install-deps.sh installs it"; exit 1; }
bash tools/node-modules.sh
node --test tests/chromium/
