#!/usr/bin/env bash
# Copyright (c) 2026 The bramble authors. All rights reserved.
# Use of this source code is governed by a BSD-style license that can be
# found in the LICENSE file.

# The probe pages in the stand-in, through the real executable as the demo's
# host runs it, and in Chromium 108: every difference in what a page or its
# host sees must be a departure listed in docs/stand-in.md, and every listed
# departure must still differ. The facts of the run are left in
# build/test-logs/differential/.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/node-modules.sh
node --test tests/differential/
