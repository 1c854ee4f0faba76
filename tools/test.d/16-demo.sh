#!/usr/bin/env bash
# Copyright (c) 2026 The bramble authors. All rights reserved.
# Use of this source code is governed by a BSD-style license that can be
# found in the LICENSE file.

# The README's main job, tools/demo.sh, and the demo with a user's own
# options (tests/demo/demo_runs.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."
exec bash tests/demo/demo_runs.sh
