#!/usr/bin/env bash
# Copyright (c) 2026 The bramble authors. All rights reserved.
# Use of this source code is governed by a BSD-style license that can be
# found in the LICENSE file.

# The project in a CEF host's own build, over the stand-in laid out as a
# CEF binary distribution (tests/host_build/host_builds.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."
exec bash tests/host_build/host_builds.sh
