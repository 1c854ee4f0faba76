#!/usr/bin/env bash
# The page event script in Debian's chromium, driven by playwright-core from
# the pinned npm packages; no browser is ever downloaded.
set -euo pipefail
cd "$(dirname "$0")/../.."

node -e 'process.exit(+process.versions.node.split(".")[0] >= 20 ? 0 : 1)' ||
  { echo "node 20 or later is needed, found $(node --version)"; exit 1; }
command -v "${CHROMIUM:-chromium}" >/dev/null ||
  { echo "chromium not found: tools/install-deps.sh installs it"; exit 1; }

# npm ci when node_modules is missing or was installed from another lock.
lock_hash=$(sha256sum package-lock.json | cut -d' ' -f1)
stamp=node_modules/.installed-lock-sha256
if [ "$(cat "$stamp" 2>/dev/null)" != "$lock_hash" ]; then
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund
  echo "$lock_hash" > "$stamp"
fi

node --test --test-timeout=60000 tests/browser/
