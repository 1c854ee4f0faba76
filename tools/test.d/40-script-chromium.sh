#!/usr/bin/env bash
# Copyright (c) 2026 The bramble authors. All rights reserved.
# Use of this source code is governed by a BSD-style license that can be
# found in the LICENSE file.

# The page event script and the request layer in Chromium 108, the milestone
# CEF 108 embeds (the pinned npm package, unpacked by tools/node-modules.sh),
# driven by playwright-core; then again in Debian's chromium, a later
# milestone, as a second browser when it is installed.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/node-modules.sh
chromium108=$PWD/build/chromium-108/chromium
reference=$(node tests/chromium/browsers.js "$chromium108")
echo "reference: Chromium $reference"
[ "${reference%%.*}" = 108 ] || { echo "the reference must be Chromium 108"; exit 1; }
CHROMIUM=$chromium108 node --test tests/chromium/
second=$(command -v "${CHROMIUM:-chromium}" || true)
if [ -n "$second" ]; then
  echo "second browser: $("$second" --version)"
  CHROMIUM=$second node --test tests/chromium/
else
  echo "second browser: none (Debian's chromium is not installed)"
fi
