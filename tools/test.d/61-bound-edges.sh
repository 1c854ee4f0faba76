#!/usr/bin/env bash
# Copyright (c) 2026 The bramble authors. All rights reserved.
# Use of this source code is governed by a BSD-style license that can be
# found in the LICENSE file.

# The fuzz model's copy of the bounds against message/bounds.h, each bound
# moved one step either way (tests/fuzz/bound_edges.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."
exec bash tests/fuzz/bound_edges.sh
