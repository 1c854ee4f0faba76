#!/usr/bin/env bash
# Copyright (c) 2026 The bramble authors. All rights reserved.
# Use of this source code is governed by a BSD-style license that can be
# found in the LICENSE file.

# Node.js and npm for the script suites (tests/script, tests/types,
# tests/chromium): the machine's own when it has them, whatever their source,
# else Debian's nodejs and npm (Node 18 on Debian 12). A Node already there
# is never replaced.
set -euo pipefail
missing=()
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing from Debian: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
