#!/usr/bin/env bash
# Copyright (c) 2026 The bramble authors. All rights reserved.
# Use of this source code is governed by a BSD-style license that can be
# found in the LICENSE file.

# The npm packages of the script suites (tools/test.d/30, 40 and 45), from the
# lock file: npm ci when node_modules is missing or was installed from
# another lock, nothing otherwise; no browser is downloaded but the lock
# file's Chromium 108, which is then unpacked.
set -euo pipefail
cd "$(dirname "$0")/.."

# Debian 12's Node is 18; the pinned packages and the suites run on it.
node -e 'process.exit(+process.versions.node.split(".")[0] >= 18 ? 0 : 1)' ||
  { echo "node 18 or later is needed, found $(node --version)"; exit 1; }

lock_hash=$(sha256sum package-lock.json | cut -d' ' -f1)
stamp=node_modules/.installed-lock-sha256
if [ "$(cat "$stamp" 2>/dev/null)" != "$lock_hash" ]; then
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund
  echo "$lock_hash" > "$stamp"
fi

# The reference browser of the page-side suites, from its npm package.
node tools/deps/chromium-108.js
