#!/usr/bin/env bash
# The page event script in V8 (node's vm), and the page author's TypeScript
# declarations compiled with tsc from the pinned npm packages.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/node-modules.sh
node --test tests/script/ tests/types/
