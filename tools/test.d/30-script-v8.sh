#!/usr/bin/env bash
# Copyright (c) 2026 The bramble authors. All rights reserved.
# Use of this source code is governed by a BSD-style license that can be
# found in the LICENSE file.

# The page event script in V8 (node's vm), and the page author's TypeScript
# declarations compiled with tsc from the pinned npm packages.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/node-modules.sh
node --test tests/script/ tests/types/
